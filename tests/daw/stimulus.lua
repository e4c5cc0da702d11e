ardour {
	["type"]    = "dsp",
	name        = "DAW Test Stimulus",
	category    = "Utility",
	license     = "MIT",
	author      = "Quorvitan tests",
	description = [[Test signal for the Ardour test of the Quorvitan plug-in: writes a constant level to both
audio channels (replacing the track's input) and, while the transport rolls, sends one MIDI note-on and
one note-off at fixed samples of the session timeline on its MIDI output.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2, midi_out = 1 } }
end

function dsp_params ()
	return {
		{ ["type"] = "input", name = "Level", min = 0, max = 1, default = 0.5 },
		{ ["type"] = "input", name = "Note-on sample", min = 0, max = 10000000, default = 0, integer = true },
		{ ["type"] = "input", name = "Note-off sample", min = 0, max = 10000000, default = 0, integer = true },
		{ ["type"] = "input", name = "Pitch", min = 0, max = 127, default = 60, integer = true },
		{ ["type"] = "input", name = "Velocity", min = 1, max = 127, default = 100, integer = true },
	}
end

function dsp_run (ins, outs, n_samples)
	local ctrl = CtrlPorts:array ()
	for c = 1, #outs do
		local buf = outs[c]:array ()
		for i = 1, n_samples do buf[i] = ctrl[1] end
	end

	if not Session:transport_rolling () then return end
	-- The cycle's first sample on the timeline; MIDI event times are 1-based within the cycle.
	local first = Session:transport_sample ()
	local count = 1
	local function send (at, data)
		if at >= first and at < first + n_samples then
			midiout[count] = { time = at - first + 1, data = data }
			count = count + 1
		end
	end
	send (ctrl[2], { 0x90, ctrl[4], ctrl[5] })
	send (ctrl[3], { 0x80, ctrl[4], 0 })
end
