-- multitape --lsp in Neovim (0.7 or later): the findings of
-- multitape --check while you type, go to a state's rules, its places,
-- rename, completion and hover, for rules files. Load it from init.lua:
--
--   dofile('/usr/local/share/multitape/neovim/multitape.lua')
--
-- (the PREFIX multitape was installed to; or editors/neovim/multitape.lua
-- of the source). vim.g.multitape_program names a program that is not on
-- the PATH. A file is a rules file when it is named *.mtr, or stands in a
-- task directory (one that holds work/option.txt) and is named rules*.txt,
-- as the Vim files have it; any other: :set filetype=multitape.

local program = vim.g.multitape_program or 'multitape'
local clients = {} -- by task directory, for Neovim 0.7

local function detect(args)
  local file = vim.api.nvim_buf_get_name(args.buf)
  local dir = vim.fn.fnamemodify(file, ':p:h')
  local name = vim.fn.fnamemodify(file, ':t')
  if file:match('%.mtr$') or (name:lower():match('^rules.*%.txt$') and
      vim.fn.filereadable(dir .. '/work/option.txt') == 1) then
    vim.bo[args.buf].filetype = 'multitape'
  end
end

local function attach(args)
  if vim.fn.executable(program) == 0 then return end
  local file = vim.api.nvim_buf_get_name(args.buf)
  local dir = vim.fn.fnamemodify(file, ':p:h')
  local config = { name = 'multitape', cmd = { program, '--lsp' },
                   root_dir = dir }
  if vim.lsp.start then
    vim.lsp.start(config, { bufnr = args.buf })
    return
  end
  local id = clients[dir]
  if id == nil or vim.lsp.get_client_by_id(id) == nil then
    id = vim.lsp.start_client(config)
    clients[dir] = id
  end
  if id then vim.lsp.buf_attach_client(args.buf, id) end
end

local group = vim.api.nvim_create_augroup('multitape', { clear = true })
vim.api.nvim_create_autocmd({ 'BufNewFile', 'BufRead' }, {
  group = group, pattern = { '*.mtr', '*.txt' }, callback = detect,
  nested = true, -- setting the filetype runs its autocommands
})
vim.api.nvim_create_autocmd('FileType', {
  group = group, pattern = 'multitape', callback = attach,
})
