" Vim syntax file
" Language:	multitape rules file (a multi-tape Turing machine)
" Filenames:	rules*.txt beside work/option.txt, the task's own rules
"		file, *.mtr (see ftdetect/multitape.vim)
"
" A rules file is read word by word. An entry whose first word begins with a
" backslash is a comment to the end of its line; any other entry is a rule
" of six words,
"
"	state  read-sets  separator  writes  moves  next-state
"	q1     a,{01}     ->         \0      RR     q1
"
" and the rest of the line after the sixth word is ignored. A rule short of
" words takes them from the next lines: the six words are chained with
" nextgroup, so the words on a continuation line keep their places and the
" text after a rule's sixth word shows as ignored.

if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syn case match
syn spell notoplevel
" A rule's words may stand on any number of lines: read from the start.
syn sync fromstart

" An entry begins at the first word of a line that no rule is still reading.
syn match multitapeComment /^\s*\zs\\.*/ contains=multitapeTodo,@Spell
syn keyword multitapeTodo contained TODO FIXME XXX
syn match multitapeState /^\s*\zs[^\\ \t]\S*/
      \ nextgroup=multitapeReadSets skipwhite skipnl skipempty

" Word 2, one element per tape: empty, one symbol, or symbols in braces.
" Braces close at the first '}' and hold no comma.
syn match multitapeReadSets /\S\+/ contained
      \ contains=multitapeSet,multitapeOpenSet,multitapeComma,multitapeMark
      \ nextgroup=multitapeSeparator skipwhite skipnl skipempty
syn region multitapeSet contained oneline matchgroup=multitapeBrace
      \ start=/{/ end=/}/ contains=multitapeMark
syn match multitapeOpenSet /{\%([^,} \t]*\)\@>}\@!/ contained

" Word 3: any word, usually the arrow.
syn match multitapeSeparator /\S\+/ contained
      \ nextgroup=multitapeWrites skipwhite skipnl skipempty

" Word 4, one element per work tape: empty, one symbol, or \N, the symbol
" under tape N's head (a minus sign is refused).
syn match multitapeWrites /\S\+/ contained
      \ contains=multitapeCopy,multitapeBadCopy,multitapeComma,multitapeMark
      \ nextgroup=multitapeMoves skipwhite skipnl skipempty
syn match multitapeCopy /\\\d*/ contained
syn match multitapeBadCopy /\\-\d*/ contained

" Word 5, one letter per tape: L, R or C, capitals only.
syn match multitapeMoves /\S\+/ contained contains=multitapeBadMove
      \ nextgroup=multitapeNext skipwhite skipnl skipempty
syn match multitapeBadMove /[^LRC]/ contained

" Word 6, then the rest of its line, which is not read.
syn match multitapeNext /\S\+/ contained nextgroup=multitapeIgnored skipwhite
syn match multitapeIgnored /\S.*/ contained contains=@Spell

syn match multitapeComma /,/ contained
" The left-end mark and the blank.
syn match multitapeMark /[#^]/ contained

hi def link multitapeComment Comment
hi def link multitapeTodo Todo
hi def link multitapeIgnored Comment
hi def link multitapeState Identifier
hi def link multitapeNext Identifier
hi def link multitapeReadSets Constant
hi def link multitapeWrites Constant
hi def link multitapeSet Constant
hi def link multitapeBrace Delimiter
hi def link multitapeComma Delimiter
hi def link multitapeMark SpecialChar
hi def link multitapeCopy Special
hi def link multitapeSeparator Operator
hi def link multitapeMoves Statement
hi def link multitapeOpenSet Error
hi def link multitapeBadCopy Error
hi def link multitapeBadMove Error

let b:current_syntax = "multitape"

let &cpo = s:cpo_save
unlet s:cpo_save
