-- multitape --lsp attached to a rules file in a real Neovim (0.7, headless)
-- by the Neovim file of editors/neovim, run by check_neovim.sh: the rules
-- file of a task directory gets its filetype and the client; a typo in a
-- next state comes back as a
-- diagnostic at its line and columns with --check's text; the definition
-- and the references of a state; a rename applied to the buffer; the
-- completion of a state name. Failed checks are written to
-- $MT_WORK/errors.txt, one per line.
--
-- Environment: MT_BINARY (the program), MT_WORK (the task directory that
-- check_neovim.sh made, holding rules.txt), MT_SNIPPET (the Neovim file).

local binary = os.getenv('MT_BINARY')
local work = os.getenv('MT_WORK')
local errors = {}

local function check(ok, what)
  if not ok then table.insert(errors, what) end
end

local function finish()
  vim.fn.writefile(errors, work .. '/errors.txt')
  vim.cmd('qa!')
end

vim.g.multitape_program = binary
dofile(os.getenv('MT_SNIPPET'))
vim.cmd('edit ' .. vim.fn.fnameescape(work .. '/task/rules.txt'))
local buffer = vim.api.nvim_get_current_buf()
check(vim.bo.filetype == 'multitape', 'the filetype: ' .. vim.bo.filetype)
-- The client attaches once Neovim's loop runs.
vim.wait(10000, function()
  return next(vim.lsp.buf_get_clients(buffer)) ~= nil
end, 20)
local _, client = next(vim.lsp.buf_get_clients(buffer))
check(client ~= nil, 'no client attached')
if client == nil then return finish() end
local id = client.id
local uri = vim.uri_from_bufnr(buffer)

local function diagnostics(severity)
  return vim.diagnostic.get(buffer, { severity = severity })
end

-- The task loads: a note that the machine halts in 'end', no warning.
check(vim.wait(10000, function() return #diagnostics() > 0 end, 20),
      'no diagnostics after the start')
check(#diagnostics(vim.diagnostic.severity.WARN) == 0, 'a warning at the start')

-- A typo: the next state 'q1' of line 4 (from 1) becomes 'ql'.
vim.api.nvim_buf_set_text(buffer, 3, 16, 3, 18, { 'ql' })
local warned = vim.wait(10000, function()
  return #diagnostics(vim.diagnostic.severity.WARN) > 0
end, 20)
check(warned, 'no warning after the typo')
if warned then
  local d = diagnostics(vim.diagnostic.severity.WARN)[1]
  check(d.lnum == 3 and d.col == 16 and d.end_col == 18,
        'the typo at ' .. d.lnum .. ':' .. d.col .. '-' .. d.end_col)
  check(d.message:find("the next state 'ql' has no rules, so the machine " ..
                       "halts there; it is nearly the same as", 1, true) == 1,
        'the message: ' .. d.message)
end

local function request(method, line, character, extra)
  local params = {
    textDocument = { uri = uri },
    position = { line = line, character = character },
  }
  for k, v in pairs(extra or {}) do params[k] = v end
  local reply = client.request_sync(method, params, 10000, buffer)
  check(reply ~= nil and reply.err == nil,
        method .. ': ' .. vim.inspect(reply))
  return reply and reply.result
end

-- The definition of 'q1' on line 3: its first rule, line 3 (from 1).
local definition = request('textDocument/definition', 2, 17)
local location = definition and (definition[1] or definition)
check(location and location.range and location.range.start.line == 2,
      'definition: ' .. vim.inspect(definition))

-- Its places: its three rules, and the rules that lead to it.
local references = request('textDocument/references', 2, 0,
                           { context = { includeDeclaration = true } })
local lines = {}
for _, place in ipairs(references or {}) do
  table.insert(lines, place.range.start.line)
end
table.sort(lines)
check(table.concat(lines, ',') == '1,2,2,3,4',
      'references: ' .. table.concat(lines, ','))

-- Renamed to 'copy': every state word of it, nothing in a comment.
local edit = request('textDocument/rename', 2, 0, { newName = 'copy' })
if edit then
  vim.lsp.util.apply_workspace_edit(edit, client.offset_encoding)
end
local text = table.concat(vim.api.nvim_buf_get_lines(buffer, 0, -1, false), '\n')
check(text == table.concat({
  '\\ q1 copies the input',
  'q0 #,# -> # RR copy',
  'copy a,^ -> \\0 RR copy',
  'copy b,^ -> \\0 RR ql',
  'copy ^,^ -> # CC end',
}, '\n'), 'after the rename:\n' .. text)

-- A next state completed: the states with rules and the halting ones.
vim.api.nvim_buf_set_text(buffer, 3, 18, 3, 18, { ' ' })
local completion = request('textDocument/completion', 3, 19)
local labels = {}
for _, item in ipairs((completion and (completion.items or completion)) or {}) do
  table.insert(labels, item.label)
end
table.sort(labels)
check(table.concat(labels, ',') == 'copy,end,q0,ql',
      'completion: ' .. table.concat(labels, ','))

vim.lsp.stop_client(id)
vim.wait(5000, function() return vim.lsp.get_client_by_id(id) == nil end, 20)
finish()
