-- The timeline that the Ardour session scripts build and that the render check expects.
-- All positions are in samples at the session rate; the session starts at sample 0.
return {
	rate = 48000,
	length = 76800,          -- the rendered range, 1.6 s
	level = 0.5,             -- the constant that the stimulus puts on both channels
	note_on = 12000,         -- MIDI note-on (0.25 s), sent by the stimulus
	note_off = 36000,        -- MIDI note-off (0.75 s)
	pitch = 60,
	velocity = 100,
	trigger_on = 48000,      -- "trigger" automated on (1.0 s)
	trigger_off = 62400,     -- "trigger" automated off (1.3 s)

	-- The plug-in's defaults that the session keeps, and the one parameter the session changes,
	-- saves and expects back after a reload.
	decay_ms = 100,
	sustain = 0.9,
	release_ms = 180,
	attack_ms = 50,          -- "attack time", default 20
}
