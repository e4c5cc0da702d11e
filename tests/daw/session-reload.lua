-- Loads the saved test session in a new Ardour run, checks that the plug-in came back with its state
-- and its automation, renders it again and saves a second snapshot (whose plug-in state is the
-- restored plug-in's own getState).
-- Usage: ardour7-lua session-reload.lua SCRIPT_DIR SESSION_DIR SESSION_NAME RENDER_DIR SNAPSHOT_NAME
io.stdout:setvbuf ("no")
local dir, session_dir, session_name, render_dir, snapshot = arg[1], arg[2], arg[3], arg[4], arg[5]
local H = dofile (dir .. "/session-helpers.lua")
local S = dofile (dir .. "/scenario.lua")
local check, near = H.check, H.near

check (load_session (session_dir, session_name) ~= nil, "Ardour could not load the session " .. session_dir .. "/" .. session_name)
local track = H.track_named ("Envelope")
local plugin = H.processor_named (track, "Quorvitan")
check (plugin ~= nil, "the reloaded track has no Quorvitan processor")
local insert = plugin:to_insert ()
check (not insert:isnil () and insert:type () == ARDOUR.PluginType.VST3, "the reloaded Quorvitan is no VST 3 plug-in insert")
check (plugin:active (), "the reloaded plug-in is not active")

local attack = H.param_value (plugin, "attack time")
print (string.format ("after reload: 'attack time' = %.9g ms", attack))
check (near (attack, S.attack_ms, 1e-3), string.format ("'attack time' came back as %s, expected %g", tostring (attack), S.attack_ms))
H.check_defaults_except (plugin, "attack time")

local trigger = H.control (plugin, "trigger")
check (trigger:automation_state () == ARDOUR.AutoState.Play, "the 'trigger' automation is no longer in Play mode")
local events = trigger:alist ():events ():size ()
check (events == 3, "the 'trigger' automation came back with " .. events .. " points, expected 3")

H.render (render_dir, "second", S.length)
check (Session:save_state (snapshot, false, false, false, false, false) == 0, "Ardour could not save the snapshot " .. snapshot)
print ("reloaded, rendered and saved snapshot " .. snapshot)
close_session ()
