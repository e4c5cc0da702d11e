-- Checks a render of the test session: the stimulus's constant level shaped by the plug-in's envelope,
-- opened by the MIDI note and by the "trigger" automation, silent wherever the envelope is closed.
-- With a second render given, also checks that both renders hold the same audio.
-- Usage: ardour7-lua render-check.lua SCRIPT_DIR RENDER.wav [OTHER_RENDER.wav]
-- (RENDER-timing.lua, written with the render, gives the session's output latency and process cycle.)
local dir, render, other = arg[1], arg[2], arg[3]
local S = dofile (dir .. "/scenario.lua")
local timing = dofile ((render:gsub ("%.wav$", "")) .. "-timing.lua")

local failures = 0
local function check (condition, message)
	if not condition then
		failures = failures + 1
		print ("FAIL: " .. message)
	end
	return condition
end

-- A 32-bit float stereo WAV file at the session rate, as two arrays indexed from 0.
local function read_wav (path)
	local f = io.open (path, "rb")
	if not f then error ("FAIL: no render at " .. path, 0) end
	local bytes = f:read ("a")
	f:close ()
	if #bytes < 12 or bytes:sub (1, 4) ~= "RIFF" or bytes:sub (9, 12) ~= "WAVE" then error ("FAIL: " .. path .. " is no WAV file", 0) end
	local pos, format, data, size = 13, nil, nil, nil
	while pos + 8 <= #bytes do
		local id, length = bytes:sub (pos, pos + 3), string.unpack ("<I4", bytes, pos + 4)
		if id == "fmt " then format = { string.unpack ("<I2I2I4I4I2I2", bytes, pos + 8) } end
		if id == "data" then data, size = pos + 8, math.min (length, #bytes - pos - 7) end
		pos = pos + 8 + length + length % 2
	end
	if not format or not data then error ("FAIL: " .. path .. " lacks its fmt or data chunk", 0) end
	local tag, channels, rate, bits = format[1], format[2], format[3], format[6]
	if tag ~= 3 or channels ~= 2 or bits ~= 32 or rate ~= S.rate then
		error (string.format ("FAIL: %s is format %d, %d channels, %d bits, %d Hz; expected 32-bit float stereo at %d Hz", path, tag, channels, bits, rate, S.rate), 0)
	end
	local left, right, frames = {}, {}, size // 8
	for i = 0, frames - 1 do
		left[i], right[i] = string.unpack ("<ff", bytes, data + 8 * i)
	end
	return left, right, frames
end

local x, right, frames = read_wav (render)
print (string.format ("%s: %d frames", render, frames))
check (frames == S.length, string.format ("the render has %d frames, expected %d", frames, S.length))

local silent = 1e-9                     -- a closed envelope at "bottom level" -60 dB gives exact zeros
local eps = 1e-6
local full, sustain = S.level, S.level * S.sustain
local ms = S.rate / 1000
local A, D, R = S.attack_ms * ms, S.decay_ms * ms, S.release_ms * ms

local function first_index (from, to, predicate)
	for i = from, to do if predicate (x[i]) then return i end end
	return nil
end
local function all (from, to, predicate)
	for i = math.max (from, 0), math.min (to, frames - 1) do
		if not predicate (x[i], i) then return false, i end
	end
	return true
end
local function report (ok, at, what)
	return check (ok, string.format ("%s (sample %s holds %s)", what, tostring (at), at and tostring (x[at]) or "?"))
end
local function is_silent (v) return math.abs (v) <= silent end

-- Both channels carry the same signal.
report (all (0, frames - 1, function (v, i) return v == right[i] end), nil, "the two channels differ")

-- The MIDI note: silence, then the attack exactly where the note-on lands. The render may lag the
-- timeline by up to the session's output latency; the note-on's position fixes that lag.
local onset = first_index (0, frames - 1, function (v) return not is_silent (v) end)
if not check (onset ~= nil, "the render is silent throughout: the note-on never opened the envelope") then os.exit (1) end
local lag = onset - S.note_on
print (string.format ("note-on heard at sample %d: the render lags the timeline by %d samples (output latency %d, cycle %d)", onset, lag, timing.latency, timing.block))
check (lag >= 0 and lag <= timing.latency, string.format ("the note-on is heard %d samples off its position", lag))

local peak = first_index (onset, onset + 2 * A, function (v) return v >= full - eps end)
if check (peak ~= nil, "the attack never reaches the full level " .. full) then
	print (string.format ("attack: %d samples to full level", peak - onset + 1))
	check (math.abs (peak - onset + 1 - A) <= 2, string.format ("the attack takes %d samples, not the %d of 'attack time' %g ms", peak - onset + 1, A, S.attack_ms))
	report (all (onset + 1, peak, function (v, i) return v >= x[i - 1] end), nil, "the attack is not rising")
	local settled = first_index (peak, peak + 2 * D, function (v) return v <= sustain + eps end)
	if check (settled ~= nil, "the decay never reaches the sustain level " .. sustain) then
		print (string.format ("decay: %d samples to the sustain level", settled - peak))
		-- "decay time" is the length of a full-scale fall; the fall to the sustain level takes part of it.
		check (settled - peak <= D + 2 and settled - peak >= D / 2, string.format ("the decay takes %d samples; 'decay time' %g ms is %d", settled - peak, S.decay_ms, D))
		report (all (settled, S.note_off + lag - 1, function (v) return math.abs (v - sustain) <= eps end), nil, "the sustain does not hold until the note-off")
	end
end

-- The note-off: the release starts on its sample and falls to silence within the release time.
local release = S.note_off + lag
check (x[release] < x[release - 1] - 1e-7, string.format ("the release does not start at the note-off (sample %d: %s after %s)", release, x[release], x[release - 1]))
local closed = first_index (release, release + 2 * R, is_silent)
if check (closed ~= nil, "the release never reaches silence") then
	print (string.format ("release: %d samples from the sustain level to silence", closed - release))
	-- "release time" is the length of a full-scale fall; from the sustain level it takes a little less.
	check (closed - release <= R + 2 and closed - release >= 0.9 * R, string.format ("the release takes %d samples; 'release time' %g ms is %d", closed - release, S.release_ms, R))
	report (all (release + 1, closed, function (v, i) return v <= x[i - 1] end), nil, "the release is not falling")
end

-- The "trigger" automation: the plug-in applies a parameter change at the start of the process cycle
-- that carries it, so the envelope opens and closes at most one cycle before the automation point.
local trigger_from, trigger_to = S.trigger_on + lag - timing.block, S.trigger_on + lag
report (all (closed or release, trigger_from - 1, is_silent), nil, "the envelope does not stay closed between the note and the trigger")
local opened = first_index (trigger_from, trigger_to, function (v) return not is_silent (v) end)
if check (opened ~= nil, string.format ("the 'trigger' automation did not open the envelope between samples %d and %d", trigger_from, trigger_to)) then
	print (string.format ("trigger on heard at sample %d (automation point at %d)", opened, S.trigger_on + lag))
	local top = first_index (opened, opened + 2 * A, function (v) return v >= full - eps end)
	if check (top ~= nil, "the triggered attack never reaches the full level") then
		check (math.abs (top - opened + 1 - A) <= 2, string.format ("the triggered attack takes %d samples, not %d", top - opened + 1, A))
		-- While "trigger" is on the envelope stays open: between the sustain level and the full level.
		-- (Ardour re-sends the automated value in every cycle and each "on" restarts the attack from the
		-- current level, so the level need not settle on the sustain level.)
		local hold_to = S.trigger_off + lag - timing.block - 1
		report (all (top, hold_to, function (v) return v >= sustain - eps and v <= full + eps end), nil,
			"the envelope does not stay open while 'trigger' is on")
		local low, high = full, 0
		for i = top, hold_to do low, high = math.min (low, x[i]), math.max (high, x[i]) end
		print (string.format ("while 'trigger' is on the level runs between %.6f and %.6f (sustain level %.6f)", low, high, sustain))
	end
end
local off_at = S.trigger_off + lag
local mid = off_at + R // 2
check (x[mid] > silent and x[mid] < sustain, string.format ("half a release time after 'trigger' off (sample %d) the level is %s, expected a release under way", mid, x[mid]))
report (all (off_at + R + 2, frames - 1, is_silent), nil, "the envelope does not close within the release time after 'trigger' off")

if other then
	local y, _, other_frames = read_wav (other)
	check (other_frames == frames, string.format ("%s has %d frames, %s %d", other, other_frames, render, frames))
	local worst, at = 0, 0
	for i = 0, math.min (frames, other_frames) - 1 do
		local d = math.abs (x[i] - y[i])
		if d > worst then worst, at = d, i end
	end
	print (string.format ("largest difference to %s: %g at sample %d", other, worst, at))
	check (worst <= eps, string.format ("the renders differ by %g at sample %d", worst, at))
end

if failures > 0 then
	print (failures .. " check(s) failed on " .. render)
	os.exit (1)
end
print ("render checks passed: " .. render)
