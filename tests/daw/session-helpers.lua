-- Helpers shared by the Ardour session scripts of the Quorvitan DAW test (run by ardour7-lua).
local H = {}

function H.check (condition, message)
	if not condition then error ("FAIL: " .. message, 0) end
end

function H.near (a, b, tolerance)
	return type (a) == "number" and math.abs (a - b) <= tolerance
end

-- The plug-in's parameters as the host shows them: name, minimum, maximum, default.
H.parameters = {
	{ "attack time", 0, 1000, 20 },
	{ "decay time", 0, 1000, 100 },
	{ "sustain level", 0, 100, 90 },
	{ "release time", 0, 1000, 180 },
	{ "velocity", 0, 1, 0 },
	{ "attack shape", 0, 2, 1 },
	{ "release shape", 0, 2, 0 },
	{ "bottom level", -60, -0.1, -60 },
	{ "inverse", 0, 1, 0 },
	{ "aftertouch", 0, 1, 0 },
	{ "trigger", 0, 1, 0 },
	{ "reset", 0, 1, 0 },
	{ "attack time x 10", 0, 1, 0 },
	{ "decay time x 10", 0, 1, 0 },
	{ "release time x 10", 0, 1, 0 },
}

-- Ardour's index ("which") of the plug-in parameter with this name.
function H.param_index (proc, label)
	local plugin = proc:to_insert ():plugin (0)
	for n = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_label (n) == label then return n end
	end
	error ("FAIL: the host shows no parameter '" .. label .. "'", 0)
end

function H.param_value (proc, label)
	local value = ARDOUR.LuaAPI.get_processor_param (proc, H.param_index (proc, label), true)
	return value
end

-- The host's automation control of the plug-in parameter with this name.
function H.control (proc, label)
	local plugin = proc:to_insert ():plugin (0)
	local id = plugin:nth_parameter (H.param_index (proc, label), true)
	local control = proc:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, id), false)
	H.check (not control:isnil (), "'" .. label .. "' has no automation control")
	return control
end

function H.descriptor (proc, label)
	local plugin = proc:to_insert ():plugin (0)
	local _, refs = plugin:get_parameter_descriptor (H.param_index (proc, label), ARDOUR.ParameterDescriptor ())
	return refs[2]
end

-- Every plug-in parameter other than `changed` holds its default.
function H.check_defaults_except (proc, changed)
	for _, p in ipairs (H.parameters) do
		if p[1] ~= changed then
			local v = H.param_value (proc, p[1])
			H.check (H.near (v, p[4], 1e-3), string.format ("'%s' is %s, expected its default %g", p[1], tostring (v), p[4]))
		end
	end
end

function H.processor_named (route, name)
	local i = 0
	while true do
		local proc = route:nth_processor (i)
		if proc:isnil () then return nil end
		if proc:name () == name then return proc end
		i = i + 1
	end
end

function H.track_named (name)
	local route = Session:route_by_name (name)
	H.check (not route:isnil (), "the session has no track '" .. name .. "'")
	return route:to_track ()
end

-- Exports the session's master output from sample 0 to `length` into `folder` as NAME.wav (32-bit
-- float, through the preset installed beside Ardour's user configuration), and writes beside it
-- NAME-timing.lua with the session's output latency and process cycle, which place the render on
-- the timeline.
H.export_preset = "6b1d2c1e-4f0a-4c57-9a43-2f7b0e3c9d11"
function H.render (folder, name, length)
	local timing = io.open (folder .. "/" .. name .. "-timing.lua", "w")
	H.check (timing ~= nil, "cannot write into " .. folder)
	timing:write (string.format ("return { latency = %d, block = %d }\n", Session:worst_output_latency (), Session:get_block_size ()))
	timing:close ()
	local export = Session:simple_export ()
	export:set_folder (folder)
	export:set_name (name)
	export:set_range (0, length)
	H.check (export:set_preset (H.export_preset), "Ardour does not know the float WAV export preset")
	H.check (export:check_outputs (), "the export has no master output to render")
	H.check (export:run_export (), "Ardour's export of " .. name .. " failed")
end

return H
