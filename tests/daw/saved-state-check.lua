-- Checks the plug-in state that Ardour saved in a session file: the VST 3 preset container in the
-- Quorvitan processor's <chunk>, whose component state is the plug-in's getState: 15 little-endian
-- doubles of the plain parameter values, then a 32-bit bypass flag (124 bytes).
-- Usage: ardour7-lua saved-state-check.lua SCRIPT_DIR SESSION_FILE CLASS_ID
local dir, session_file, class_id = arg[1], arg[2], arg[3]
local H = dofile (dir .. "/session-helpers.lua")
local S = dofile (dir .. "/scenario.lua")
local check, near = H.check, H.near

local f = io.open (session_file, "rb")
check (f ~= nil, "no session file " .. session_file)
local xml = f:read ("a")
f:close ()

local processor = xml:match ('<Processor[^>]-name="Quorvitan"[^>]-type="vst3".-</Processor>')
check (processor ~= nil, session_file .. " holds no VST 3 processor named Quorvitan")
local encoded = processor:match ("<chunk>([^<]*)</chunk>")
check (encoded ~= nil, "the Quorvitan processor in " .. session_file .. " holds no state chunk")

local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local function base64_decode (text)
	text = text:gsub ("%s", "")
	check (#text % 4 == 0 and not text:find ("[^%w%+/=]"), "the state chunk is not base64")
	local out = {}
	for i = 1, #text, 4 do
		local n, pad = 0, 0
		for j = i, i + 3 do
			local c = text:sub (j, j)
			if c == "=" then pad = pad + 1; n = n * 64 else n = n * 64 + alphabet:find (c, 1, true) - 1 end
		end
		local bytes = string.char ((n >> 16) & 255, (n >> 8) & 255, n & 255)
		out[#out + 1] = bytes:sub (1, 3 - pad)
	end
	return table.concat (out)
end
local blob = base64_decode (encoded)

-- The container: "VST3", version, the class id as 32 ASCII characters, the offset of the chunk list;
-- the list: "List", its entry count, then per entry a 4-character id, a 64-bit offset and size.
check (#blob >= 48 and blob:sub (1, 4) == "VST3", "the state chunk is no VST 3 preset container")
local saved_class = blob:sub (9, 40)
check (saved_class == class_id, "the state was saved for class " .. saved_class .. ", not " .. class_id)
local list_at = string.unpack ("<i8", blob, 41) + 1
check (blob:sub (list_at, list_at + 3) == "List", "the state chunk has no chunk list")
local entries, chunks = string.unpack ("<i4", blob, list_at + 4), {}
for e = 0, entries - 1 do
	local at = list_at + 8 + e * 20
	local id, offset, size = blob:sub (at, at + 3), string.unpack ("<i8i8", blob, at + 4)
	chunks[id] = blob:sub (offset + 1, offset + size)
end

local state = chunks["Comp"]
check (state ~= nil, "Ardour saved no component state for the plug-in")
check (#state == 124, "the plug-in's state is " .. #state .. " bytes, expected 124")
local values = { string.unpack ("<" .. string.rep ("d", 15) .. "i4", state) }
for n, p in ipairs (H.parameters) do
	local expected = p[1] == "attack time" and S.attack_ms or p[4]
	check (near (values[n], expected, 1e-3), string.format ("the saved state holds '%s' = %.9g, expected %g", p[1], values[n], expected))
end
check (values[16] == 0, "the saved state holds bypass " .. tostring (values[16]))
print (string.format ("%s: saved plug-in state of %d bytes, 'attack time' %.9g ms, bypass %d%s", session_file, #state, values[1], values[16],
	chunks["Cont"] and string.format (", controller state %d bytes", #chunks["Cont"]) or ""))
