-- Creates the test session: an audio track carrying the test stimulus and the Quorvitan plug-in, one
-- parameter changed and one automated; renders it and saves it.
-- Usage: ardour7-lua session-create.lua SCRIPT_DIR SESSION_DIR SESSION_NAME RENDER_DIR
io.stdout:setvbuf ("no")
local dir, session_dir, session_name, render_dir = arg[1], arg[2], arg[3], arg[4]
local H = dofile (dir .. "/session-helpers.lua")
local S = dofile (dir .. "/scenario.lua")
local check, near = H.check, H.near

check (create_session (session_dir, session_name, S.rate) ~= nil, "Ardour could not create the session in " .. session_dir)
check (Session:nominal_sample_rate () == S.rate, "the session does not run at " .. S.rate .. " Hz")

-- The plug-in as Ardour's plug-in manager indexed it from the scanner's cache.
local info = nil
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
	if p.type == ARDOUR.PluginType.VST3 and p.name == "Quorvitan" then info = p end
end
check (info ~= nil, "Ardour lists no VST 3 plug-in named Quorvitan")
check (info.creator == "Dunmarrow", "the plug-in's vendor is '" .. tostring (info.creator) .. "'")
check (info.category == "Fx|Dynamics", "the plug-in's category is '" .. tostring (info.category) .. "'")
check (not info:is_instrument (), "Ardour takes the plug-in for an instrument")
print ("listed: " .. info.name .. " by " .. info.creator .. ", " .. info.category .. ", " .. info.path)

local track = Session:new_audio_track (2, 2, nil, 1, "Envelope", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
check (track ~= nil and not track:isnil (), "Ardour could not add an audio track")

local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Quorvitan", ARDOUR.PluginType.VST3, "")
check (not plugin:isnil (), "Ardour could not instantiate the Quorvitan plug-in")
check (track:add_processor_by_index (plugin, 0, nil, true) == 0, "Ardour refused Quorvitan on the audio track")

-- The stimulus goes in front of the plug-in, inserted after it. (Adding the plug-in to a session whose
-- routes already held a processor made Ardour 7.3's export abort now and then on a corrupted heap;
-- in this order, and after a reload, it never did.)
local stimulus = ARDOUR.LuaAPI.new_luaproc (Session, "DAW Test Stimulus")
check (not stimulus:isnil (), "Ardour did not find the test stimulus script")
check (track:add_processor_by_index (stimulus, 0, nil, true) == 0, "the stimulus does not fit in front of the plug-in")
check (track:nth_plugin (0):name () == "DAW Test Stimulus" and track:nth_plugin (1):name () == "Quorvitan", "the track's plug-ins are not stimulus, Quorvitan")
for n, value in ipairs ({ S.level, S.note_on, S.note_off, S.pitch, S.velocity }) do
	check (ARDOUR.LuaAPI.set_processor_param (stimulus, n - 1, value), "cannot set stimulus parameter " .. n)
end
local insert = plugin:to_insert ()
local ins, outs = insert:natural_input_streams (), insert:natural_output_streams ()
check (ins:n_audio () == 2 and ins:n_midi () == 1, string.format ("the plug-in takes %d audio and %d MIDI streams", ins:n_audio (), ins:n_midi ()))
check (outs:n_audio () == 2 and outs:n_midi () == 0, string.format ("the plug-in gives %d audio and %d MIDI streams", outs:n_audio (), outs:n_midi ()))

-- The parameters as the host sees them, in order, with their ranges and defaults.
local shown = {}
local p = insert:plugin (0)
for n = 0, p:parameter_count () - 1 do
	if p:parameter_is_input (n) then shown[#shown + 1] = p:parameter_label (n) end
end
print ("parameters: " .. table.concat (shown, ", "))
check (shown[1] == "Bypass", "the first automatable parameter is '" .. tostring (shown[1]) .. "', not Bypass")
for n, expected in ipairs (H.parameters) do
	check (shown[n + 1] == expected[1], string.format ("automatable parameter %d is '%s', expected '%s'", n + 1, tostring (shown[n + 1]), expected[1]))
	local d = H.descriptor (plugin, expected[1])
	check (near (d.lower, expected[2], 1e-4) and near (d.upper, expected[3], 1e-4) and near (d.normal, expected[4], 1e-4),
		string.format ("'%s' spans %g .. %g, default %g; expected %g .. %g, default %g", expected[1], d.lower, d.upper, d.normal, expected[2], expected[3], expected[4]))
	check (near (H.param_value (plugin, expected[1]), expected[4], 1e-3), "'" .. expected[1] .. "' does not start at its default")
end
check (#shown == #H.parameters + 1, "the host shows " .. #shown .. " automatable parameters")

-- One parameter set by hand, kept by the session.
check (ARDOUR.LuaAPI.set_processor_param (plugin, H.param_index (plugin, "attack time"), S.attack_ms), "Ardour refused 'attack time' " .. S.attack_ms)
check (near (H.param_value (plugin, "attack time"), S.attack_ms, 1e-3), "'attack time' did not take " .. S.attack_ms)

-- "trigger" automated: off, on at trigger_on, off at trigger_off, played back.
local list, control = ARDOUR.LuaAPI.plugin_automation (plugin, H.param_index (plugin, "trigger"))
check (not list:isnil (), "'trigger' has no automation list")
control:add (Temporal.timepos_t (0), 0, false, false)
control:add (Temporal.timepos_t (S.trigger_on), 1, false, false)
control:add (Temporal.timepos_t (S.trigger_off), 0, false, false)
local trigger = H.control (plugin, "trigger")
trigger:set_automation_state (ARDOUR.AutoState.Play)
check (trigger:automation_state () == ARDOUR.AutoState.Play, "'trigger' automation is not in Play mode")

H.render (render_dir, "first", S.length)
check (Session:save_state ("", false, false, false, false, false) == 0, "Ardour could not save the session")
print ("created, rendered and saved " .. session_dir .. "/" .. session_name .. ".ardour")
close_session ()
