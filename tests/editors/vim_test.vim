" The Vim files of editors/vim in a real Vim, run by check_vim.sh with
" vim -es -u NONE: filetype detection, the syntax groups of a rules file,
" and the quickfix list that :make fills from the program's --check.
" Failed assertions are written to $MT_WORK/errors.txt.
"
" Environment: MT_VIMFILES (editors/vim), MT_FIXTURE (highlight.mtr),
" MT_BINARY (the program, as a shell word), MT_WORK (the task directories
" that check_vim.sh made).

let &runtimepath = $MT_VIMFILES . ',' . &runtimepath
filetype on
syntax on

" Filetype detection: [file under MT_WORK, filetype].
let s:detected = [
      \ ['typo/rules.txt', 'multitape'],
      \ ['typo/rules-draft.txt', 'multitape'],
      \ ['named/machine.txt', 'multitape'],
      \ ['named/task.txt', 'text'],
      \ ['typo/tapes.txt', 'text'],
      \ ['plain/rules.txt', 'text'],
      \ ['plain/sum.mtr', 'multitape'],
      \ ]
for [s:file, s:type] in s:detected
  execute 'edit' fnameescape($MT_WORK . '/' . s:file)
  call assert_equal(s:type, &filetype, s:file)
endfor

" Syntax groups in highlight.mtr: [line, a pattern whose match (\zs) starts
" at the character, its group].
let s:groups = [
      \ [1, '\\', 'multitapeComment'],
      \ [1, 'TODO', 'multitapeTodo'],
      \ [2, 'q0', 'multitapeState'],
      \ [2, '#', 'multitapeMark'],
      \ [2, ',', 'multitapeComma'],
      \ [2, '->', 'multitapeSeparator'],
      \ [2, 'RR', 'multitapeMoves'],
      \ [2, 'RR \zsq1', 'multitapeNext'],
      \ [3, 'a,', 'multitapeReadSets'],
      \ [3, '{', 'multitapeBrace'],
      \ [3, '{\zs0', 'multitapeSet'],
      \ [3, '}', 'multitapeBrace'],
      \ [3, '\\0', 'multitapeCopy'],
      \ [3, 'q1 \zs\\ a note', 'multitapeIgnored'],
      \ [4, '{ab', 'multitapeOpenSet'],
      \ [4, '\\-1', 'multitapeBadCopy'],
      \ [4, 'rR', 'multitapeBadMove'],
      \ [4, 'r\zsR', 'multitapeMoves'],
      \ [5, 'b', 'multitapeReadSets'],
      \ [5, '\^', 'multitapeMark'],
      \ [6, '->', 'multitapeSeparator'],
      \ [6, '\\1', 'multitapeCopy'],
      \ [7, 'RC', 'multitapeMoves'],
      \ [7, 'RC \zsRC', 'multitapeNext'],
      \ [7, 'q2', 'multitapeIgnored'],
      \ [8, '{\zs{', 'multitapeSet'],
      \ [10, '\\', 'multitapeSeparator'],
      \ [10, '->', 'multitapeWrites'],
      \ [10, 'RR', 'multitapeNext'],
      \ [11, 'q5', 'multitapeState'],
      \ [12, 'a', 'multitapeReadSets'],
      \ [12, 'q5', 'multitapeNext'],
      \ ]
execute 'edit' fnameescape($MT_FIXTURE)
call assert_equal('multitape', &filetype, 'highlight.mtr')
call assert_equal('multitape', get(b:, 'current_syntax', ''), 'syntax')
for [s:line, s:pattern, s:group] in s:groups
  let s:col = match(getline(s:line), s:pattern) + 1
  call assert_notequal(0, s:col, 'line ' . s:line . ': no ' . s:pattern)
  let s:name = synIDattr(synID(s:line, s:col, 1), 'name')
  call assert_equal(s:group, s:name, 'line ' . s:line . ', ' . s:pattern)
endfor
call assert_equal('Comment',
      \ synIDattr(synIDtrans(hlID('multitapeIgnored')), 'name'), 'linked')

" The quickfix list of :make in a task directory: [directory, file, line,
" end line, type, a pattern of the text] for the entry expected; every
" entry must name a file and a line, and be a warning or a note.
let g:multitape_program = $MT_BINARY
compiler multitape
call assert_match('--check$', &makeprg, 'makeprg')
let s:made = [
      \ ['typo', 'rules.txt', 4, 0, 'w', '''cpy'' has no rules'],
      \ ['typo', 'rules.txt', 5, 0, 'n', '^the machine halts in the state ''end''$'],
      \ ['split', 'rules.txt', 1, 2, 'E', '^The rules file .*''RRR'''],
      \ ['tapes', 'tapes.txt', 0, 0, 'E', 'must begin with ''#'''],
      \ ]
for [s:dir, s:file, s:lnum, s:end, s:type, s:text] in s:made
  execute 'cd' fnameescape($MT_WORK . '/' . s:dir)
  silent make!
  let s:entries = filter(getqflist(), 'v:val.valid')
  let s:found = filter(copy(s:entries),
        \ 'v:val.lnum == s:lnum && v:val.type ==# s:type')
  call assert_equal(1, len(s:found), s:dir . ': ' . string(getqflist()))
  for s:e in s:found
    call assert_equal(fnamemodify(s:file, ':p'),
          \ fnamemodify(bufname(s:e.bufnr), ':p'), s:dir)
    call assert_equal(s:end, s:e.end_lnum, s:dir)
    call assert_match(s:text, s:e.text, s:dir)
  endfor
  if s:type ==# 'w'
    for s:e in getqflist()
      call assert_true(s:e.valid && s:e.bufnr > 0 && s:e.lnum > 0
            \ && index(['w', 'n'], s:e.type) >= 0, s:dir . ': ' . string(s:e))
    endfor
  endif
endfor

" Notes are informational entries; the listing and the count are dropped;
" a load failure without a place stays as text. (:cgetfile reads with the
" compiler's errorformat, as :make does.)
call writefile([
      \ 'group Sost Name : q0',
      \ 'q0 [#,#] |-> [#] RR q1',
      \ '',
      \ 'rules.txt:7: note: the machine halts in the state ''end''',
      \ '1 warning',
      \ 'The option file .\work\option.txt cannot be opened in the task directory ''x''.',
      \ ], $MT_WORK . '/check.out')
execute 'cgetfile' fnameescape($MT_WORK . '/check.out')
let s:list = getqflist()
call assert_equal(2, len(s:list), string(s:list))
if len(s:list) == 2
  call assert_equal([7, 'n', 'the machine halts in the state ''end'''],
        \ [s:list[0].lnum, s:list[0].type, s:list[0].text], 'note')
  call assert_equal([0, 'The option file'],
        \ [s:list[1].bufnr, s:list[1].text[: 14]], 'text entry')
endif

call writefile(v:errors, $MT_WORK . '/errors.txt')
qa!
