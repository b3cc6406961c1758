" multitape rules files. They are usually called rules.txt, so the name
" alone cannot tell them from other text: a .txt file is a rules file when
" the directory it stands in is a task directory (it holds work/option.txt)
" and the file is named rules*.txt or is the rules file that the task file
" names. Files named *.mtr are rules files wherever they are. Any other
" file: :set filetype=multitape.

function! s:FirstWord(file) abort
  if !filereadable(a:file)
    return ''
  endif
  for line in readfile(a:file, '', 20)
    let word = matchstr(line, '\S\+')
    if word !=# ''
      return word
    endif
  endfor
  return ''
endfunction

" Names in the task files are relative to the task directory and separate
" directories with a backslash.
function! s:InTask(dir, name) abort
  return simplify(a:dir . '/' . tr(a:name, '\', '/'))
endfunction

function! s:IsRulesFile(path) abort
  let dir = fnamemodify(a:path, ':h')
  let option = dir . '/work/option.txt'
  if !filereadable(option)
    return 0
  endif
  if fnamemodify(a:path, ':t') =~? '^rules.*\.txt$'
    return 1
  endif
  let task = s:FirstWord(option)
  let rules = task ==# '' ? '' : s:FirstWord(s:InTask(dir, task))
  if rules ==# ''
    return 0
  endif
  let named = fnamemodify(s:InTask(dir, rules), ':p')
  let path = simplify(a:path)
  return has('fname_case') ? named ==# path : named ==? path
endfunction

au BufNewFile,BufRead *.mtr setfiletype multitape
" After the *.txt files were taken for plain text: set, not setfiletype.
au BufNewFile,BufRead *.txt
      \ if s:IsRulesFile(expand('<afile>:p')) | set filetype=multitape | endif
