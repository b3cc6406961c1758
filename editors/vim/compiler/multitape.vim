" Vim compiler file
" Compiler:	multitape --check (a multi-tape Turing machine's task)
"
" :compiler multitape, then :make in the task directory checks the task and
" puts every warning and note of --check, and the place of a rule that does
" not load, into the quickfix list. :make DIR checks another task directory,
" but its file names are then relative to DIR, not to Vim's directory.
" g:multitape_program names the program when it is not on the PATH (a
" shell word: quote a path with blanks in it).
"
"	rules.txt:4: warning: the next state 'cpy' has no rules, ...
"	rules.txt:7: note: the machine halts in the state 'end'
"	The rules file 'rules.txt', line 1, rule 'q0 #,# -> # RRR q1': ...

if exists("current_compiler")
  finish
endif
let current_compiler = "multitape"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

" Warnings (type w) and notes (type n, informational); a rule that does not
" load (its line, or lines N to M), a tapes file that does not; the other
" load failures as text; everything else (the listing, the count) dropped.
let s:formats = [
      \ '%f:%l: %tarning: %m',
      \ '%f:%l: %tote: %m',
      \ '%+EThe rules file ''%f''\, line %l\, %.%#',
      \ '%+EThe rules file ''%f''\, lines %l to %e\, %.%#',
      \ '%+EInput tape %*\d\, word %*\d of the tapes file ''%f''\, %.%#',
      \ '%+EThe tapes file ''%f'' holds %.%#',
      \ '%+GThe %*[a-z] file %.%#',
      \ '%-G%.%#',
      \ ]

execute 'CompilerSet makeprg=' .
      \ escape(get(g:, 'multitape_program', 'multitape') . ' --check', ' \|"')
execute 'CompilerSet errorformat=' . escape(join(s:formats, ','), ' \|"')

let &cpo = s:cpo_save
unlet s:cpo_save
