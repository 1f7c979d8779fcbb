--
-- PostgreSQL database dump
--


-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: board_size; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.board_size (
    board text NOT NULL COLLATE pg_catalog."C",
    n bigint NOT NULL
);


--
-- Name: credential; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.credential (
    hash text NOT NULL,
    kind text NOT NULL,
    player_id text NOT NULL COLLATE pg_catalog."C"
);


--
-- Name: dev_payment; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.dev_payment (
    player_id text NOT NULL COLLATE pg_catalog."C",
    sequence bigint NOT NULL,
    kind text NOT NULL,
    code text NOT NULL,
    amount bigint NOT NULL,
    message text NOT NULL,
    reply text,
    charged bigint NOT NULL,
    at bigint NOT NULL
);


--
-- Name: gs_account; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.gs_account (
    id text NOT NULL COLLATE pg_catalog."C",
    secret_hash text NOT NULL,
    display_name text NOT NULL,
    created_at bigint NOT NULL
);


--
-- Name: gs_achievement; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.gs_achievement (
    account_id text NOT NULL COLLATE pg_catalog."C",
    achievement_id text NOT NULL,
    unlocked_at bigint NOT NULL
);


--
-- Name: gs_auth_code; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.gs_auth_code (
    code_hash text NOT NULL,
    account_id text NOT NULL COLLATE pg_catalog."C",
    expires_at bigint NOT NULL
);


--
-- Name: gs_session; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.gs_session (
    token_hash text NOT NULL,
    account_id text NOT NULL COLLATE pg_catalog."C",
    issued_at bigint NOT NULL,
    used_at bigint NOT NULL
);


--
-- Name: leaderboard_entry; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.leaderboard_entry (
    player_id text NOT NULL COLLATE pg_catalog."C",
    score bigint NOT NULL,
    country text NOT NULL COLLATE pg_catalog."C",
    username text NOT NULL,
    duel_rank bigint NOT NULL,
    wins bigint NOT NULL,
    losses bigint NOT NULL,
    updated_at bigint NOT NULL
);


--
-- Name: leaderboard_snapshot; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.leaderboard_snapshot (
    generation bigint NOT NULL,
    board text NOT NULL COLLATE pg_catalog."C",
    player_id text NOT NULL COLLATE pg_catalog."C",
    "position" bigint NOT NULL
);


--
-- Name: leaderboard_state; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.leaderboard_state (
    id bigint NOT NULL,
    generation bigint NOT NULL,
    day bigint NOT NULL,
    claimed_at bigint NOT NULL
);


--
-- Name: player; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.player (
    id text NOT NULL COLLATE pg_catalog."C",
    created_at bigint NOT NULL,
    last_login_at bigint NOT NULL,
    data_version bigint DEFAULT 0 NOT NULL
);


--
-- Name: player_event; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.player_event (
    player_id text NOT NULL COLLATE pg_catalog."C",
    name text NOT NULL,
    body text NOT NULL,
    at bigint NOT NULL
);


--
-- Name: rank_count; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.rank_count (
    board text NOT NULL COLLATE pg_catalog."C",
    score bigint NOT NULL,
    n bigint NOT NULL
);


--
-- Name: realtime_node; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.realtime_node (
    path text NOT NULL COLLATE pg_catalog."C",
    value text NOT NULL
);


--
-- Name: saved_game; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.saved_game (
    account_id text NOT NULL COLLATE pg_catalog."C",
    name text NOT NULL,
    version bigint NOT NULL,
    description text NOT NULL,
    played_ms bigint NOT NULL,
    data text NOT NULL,
    cover_name text NOT NULL,
    modified_at bigint NOT NULL
);


--
-- Name: saved_game_conflict; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.saved_game_conflict (
    id text NOT NULL,
    account_id text NOT NULL COLLATE pg_catalog."C",
    name text NOT NULL,
    description text NOT NULL,
    played_ms bigint NOT NULL,
    data text NOT NULL,
    cover_name text NOT NULL,
    modified_at bigint NOT NULL
);


--
-- Name: saved_game_cover; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.saved_game_cover (
    name text NOT NULL,
    account_id text NOT NULL COLLATE pg_catalog."C",
    png text NOT NULL
);


--
-- Name: schema_version; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.schema_version (
    version bigint NOT NULL
);


--
-- Name: session; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.session (
    token_hash text NOT NULL,
    player_id text NOT NULL COLLATE pg_catalog."C",
    issued_at bigint NOT NULL,
    used_at bigint NOT NULL
);


--
-- Name: tie_count; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.tie_count (
    board text NOT NULL COLLATE pg_catalog."C",
    score bigint NOT NULL,
    bucket text NOT NULL COLLATE pg_catalog."C",
    n bigint NOT NULL
);


--
-- Name: title_data; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.title_data (
    key text NOT NULL,
    value text NOT NULL
);


--
-- Name: user_data; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.user_data (
    player_id text NOT NULL COLLATE pg_catalog."C",
    key text NOT NULL,
    value text NOT NULL,
    permission text NOT NULL,
    updated_at bigint NOT NULL
);


--
-- Name: username; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.username (
    player_id text NOT NULL COLLATE pg_catalog."C",
    folded text NOT NULL COLLATE pg_catalog."C"
);


--
-- Data for Name: board_size; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.board_size VALUES ('', 1);
INSERT INTO public.board_size VALUES ('DE', 1);


--
-- Data for Name: credential; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.credential VALUES ('d21660ecba3522c78b20002d72490cd0b7812fe81c1c09a90e3bdfc70fa8a6ca', 'device', 'FB0877737DF183EF');
INSERT INTO public.credential VALUES ('48eb1a1d6c1f3b5e348563b513d9df992f3ee5765a342a533e9978492ab5f918', 'device', 'AF61F5944877AE61');


--
-- Data for Name: dev_payment; Type: TABLE DATA; Schema: public; Owner: -
--



--
-- Data for Name: gs_account; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.gs_account VALUES ('D68EC4EDB47A2244', '57b03e3d447ed7ed9161e0c575b9fabba8edc76cba09f3552a3f59fdcaa96116', 'Ada', 1798629363914);


--
-- Data for Name: gs_achievement; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.gs_achievement VALUES ('D68EC4EDB47A2244', 'first_win', 1798629363931);


--
-- Data for Name: gs_auth_code; Type: TABLE DATA; Schema: public; Owner: -
--



--
-- Data for Name: gs_session; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.gs_session VALUES ('021b030199abe0c4063d604dd927a5ac7054a480816f6fd5e52218f5712d014e', 'D68EC4EDB47A2244', 1798629363914, 1798629363914);


--
-- Data for Name: leaderboard_entry; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.leaderboard_entry VALUES ('FB0877737DF183EF', -120, 'DE', 'Ada', 120, 3, 1, 1798629363886);


--
-- Data for Name: leaderboard_snapshot; Type: TABLE DATA; Schema: public; Owner: -
--



--
-- Data for Name: leaderboard_state; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.leaderboard_state VALUES (1, 1, 20817, 0);


--
-- Data for Name: player; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.player VALUES ('AF61F5944877AE61', 1798629363830, 1798629363830, 1);
INSERT INTO public.player VALUES ('FB0877737DF183EF', 1798629363812, 1798629363872, 1);


--
-- Data for Name: player_event; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.player_event VALUES ('FB0877737DF183EF', 'match_finished', '{"won":true}', 1798629363900);


--
-- Data for Name: rank_count; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.rank_count VALUES ('', -120, 1);
INSERT INTO public.rank_count VALUES ('DE', -120, 1);


--
-- Data for Name: realtime_node; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.realtime_node VALUES ('lobby/rooms/RoomOld0000001/gI', '""');
INSERT INTO public.realtime_node VALUES ('lobby/rooms/RoomOld0000001/lt', '2');
INSERT INTO public.realtime_node VALUES ('lobby/rooms/RoomOld0000001/s', '0');
INSERT INTO public.realtime_node VALUES ('lobby/rooms/RoomOld0000001/wP/aaaaaaaaaaaaaaaaaaaaaaaaaaaa', 'true');
INSERT INTO public.realtime_node VALUES ('leaderboards/weekly/eu/bbbbbbbbbbbbbbbbbbbbbbbbbbbb/name', '"Old"');
INSERT INTO public.realtime_node VALUES ('leaderboards/weekly/eu/bbbbbbbbbbbbbbbbbbbbbbbbbbbb/score', '12');
INSERT INTO public.realtime_node VALUES ('players/cccccccccccccccccccccccccccc/pI/n', '"Saved"');


--
-- Data for Name: saved_game; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.saved_game VALUES ('D68EC4EDB47A2244', 'UlvaroSave', 1, 'Level 3', 60000, 'c2F2ZWQgZ2FtZQ==', '', 1798629363941);


--
-- Data for Name: saved_game_conflict; Type: TABLE DATA; Schema: public; Owner: -
--



--
-- Data for Name: saved_game_cover; Type: TABLE DATA; Schema: public; Owner: -
--



--
-- Data for Name: schema_version; Type: TABLE DATA; Schema: public; Owner: -
--



--
-- Data for Name: session; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.session VALUES ('f7ef379a0543da10578b775222d344e129b495ad294606da1521dc6435135454', 'FB0877737DF183EF', 1798629363812, 1798629363812);
INSERT INTO public.session VALUES ('b2f6491735dc244f3fe4a1150aa9e5d3acd5c472b3047102c4b4d1194e55e1e2', 'AF61F5944877AE61', 1798629363830, 1798629363830);
INSERT INTO public.session VALUES ('90b65da54c2fcec72b2a558788c3637d6fa85ef7209dfc2a7974a1f1a0dea282', 'FB0877737DF183EF', 1798629363872, 1798629363872);


--
-- Data for Name: tie_count; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.tie_count VALUES ('', -120, 'FB', 1);
INSERT INTO public.tie_count VALUES ('DE', -120, 'FB', 1);


--
-- Data for Name: title_data; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.title_data VALUES ('minVersionAndroid', '0.1.0');


--
-- Data for Name: user_data; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.user_data VALUES ('FB0877737DF183EF', 'coins', '55', 'Public', 1798629363844);
INSERT INTO public.user_data VALUES ('FB0877737DF183EF', 'dp_mR', '130', 'Public', 1798629363844);
INSERT INTO public.user_data VALUES ('FB0877737DF183EF', 'dp_r', '120', 'Public', 1798629363844);
INSERT INTO public.user_data VALUES ('FB0877737DF183EF', 'dp_u', 'Ada', 'Public', 1798629363844);
INSERT INTO public.user_data VALUES ('AF61F5944877AE61', 'dp_r', '90', 'Public', 1798629363858);
INSERT INTO public.user_data VALUES ('AF61F5944877AE61', 'dp_u', 'Björn', 'Public', 1798629363858);


--
-- Data for Name: username; Type: TABLE DATA; Schema: public; Owner: -
--

INSERT INTO public.username VALUES ('FB0877737DF183EF', 'ada');
INSERT INTO public.username VALUES ('AF61F5944877AE61', 'björn');


--
-- Name: board_size board_size_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.board_size
    ADD CONSTRAINT board_size_pkey PRIMARY KEY (board);


--
-- Name: credential credential_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.credential
    ADD CONSTRAINT credential_pkey PRIMARY KEY (hash);


--
-- Name: dev_payment dev_payment_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.dev_payment
    ADD CONSTRAINT dev_payment_pkey PRIMARY KEY (player_id, sequence);


--
-- Name: gs_account gs_account_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_account
    ADD CONSTRAINT gs_account_pkey PRIMARY KEY (id);


--
-- Name: gs_account gs_account_secret_hash_key; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_account
    ADD CONSTRAINT gs_account_secret_hash_key UNIQUE (secret_hash);


--
-- Name: gs_achievement gs_achievement_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_achievement
    ADD CONSTRAINT gs_achievement_pkey PRIMARY KEY (account_id, achievement_id);


--
-- Name: gs_auth_code gs_auth_code_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_auth_code
    ADD CONSTRAINT gs_auth_code_pkey PRIMARY KEY (code_hash);


--
-- Name: gs_session gs_session_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_session
    ADD CONSTRAINT gs_session_pkey PRIMARY KEY (token_hash);


--
-- Name: leaderboard_entry leaderboard_entry_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.leaderboard_entry
    ADD CONSTRAINT leaderboard_entry_pkey PRIMARY KEY (player_id);


--
-- Name: leaderboard_snapshot leaderboard_snapshot_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.leaderboard_snapshot
    ADD CONSTRAINT leaderboard_snapshot_pkey PRIMARY KEY (generation, board, player_id);


--
-- Name: leaderboard_state leaderboard_state_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.leaderboard_state
    ADD CONSTRAINT leaderboard_state_pkey PRIMARY KEY (id);


--
-- Name: player player_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.player
    ADD CONSTRAINT player_pkey PRIMARY KEY (id);


--
-- Name: rank_count rank_count_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.rank_count
    ADD CONSTRAINT rank_count_pkey PRIMARY KEY (board, score);


--
-- Name: realtime_node realtime_node_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.realtime_node
    ADD CONSTRAINT realtime_node_pkey PRIMARY KEY (path);


--
-- Name: saved_game_conflict saved_game_conflict_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.saved_game_conflict
    ADD CONSTRAINT saved_game_conflict_pkey PRIMARY KEY (id);


--
-- Name: saved_game_cover saved_game_cover_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.saved_game_cover
    ADD CONSTRAINT saved_game_cover_pkey PRIMARY KEY (name);


--
-- Name: saved_game saved_game_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.saved_game
    ADD CONSTRAINT saved_game_pkey PRIMARY KEY (account_id, name);


--
-- Name: session session_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.session
    ADD CONSTRAINT session_pkey PRIMARY KEY (token_hash);


--
-- Name: tie_count tie_count_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.tie_count
    ADD CONSTRAINT tie_count_pkey PRIMARY KEY (board, score, bucket);


--
-- Name: title_data title_data_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.title_data
    ADD CONSTRAINT title_data_pkey PRIMARY KEY (key);


--
-- Name: user_data user_data_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.user_data
    ADD CONSTRAINT user_data_pkey PRIMARY KEY (player_id, key);


--
-- Name: username username_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.username
    ADD CONSTRAINT username_pkey PRIMARY KEY (player_id);


--
-- Name: gs_session_by_account; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX gs_session_by_account ON public.gs_session USING btree (account_id, issued_at);


--
-- Name: leaderboard_country; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX leaderboard_country ON public.leaderboard_entry USING btree (country, score, player_id);


--
-- Name: leaderboard_global; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX leaderboard_global ON public.leaderboard_entry USING btree (score, player_id);


--
-- Name: player_event_by_time; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX player_event_by_time ON public.player_event USING btree (at);


--
-- Name: saved_game_conflict_by_save; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX saved_game_conflict_by_save ON public.saved_game_conflict USING btree (account_id, name);


--
-- Name: session_by_player; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX session_by_player ON public.session USING btree (player_id, issued_at);


--
-- Name: username_folded; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX username_folded ON public.username USING btree (folded);


--
-- Name: credential credential_player_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.credential
    ADD CONSTRAINT credential_player_id_fkey FOREIGN KEY (player_id) REFERENCES public.player(id);


--
-- Name: dev_payment dev_payment_player_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.dev_payment
    ADD CONSTRAINT dev_payment_player_id_fkey FOREIGN KEY (player_id) REFERENCES public.player(id);


--
-- Name: gs_achievement gs_achievement_account_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_achievement
    ADD CONSTRAINT gs_achievement_account_id_fkey FOREIGN KEY (account_id) REFERENCES public.gs_account(id);


--
-- Name: gs_auth_code gs_auth_code_account_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_auth_code
    ADD CONSTRAINT gs_auth_code_account_id_fkey FOREIGN KEY (account_id) REFERENCES public.gs_account(id);


--
-- Name: gs_session gs_session_account_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.gs_session
    ADD CONSTRAINT gs_session_account_id_fkey FOREIGN KEY (account_id) REFERENCES public.gs_account(id);


--
-- Name: player_event player_event_player_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.player_event
    ADD CONSTRAINT player_event_player_id_fkey FOREIGN KEY (player_id) REFERENCES public.player(id);


--
-- Name: saved_game saved_game_account_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.saved_game
    ADD CONSTRAINT saved_game_account_id_fkey FOREIGN KEY (account_id) REFERENCES public.gs_account(id);


--
-- Name: saved_game_conflict saved_game_conflict_account_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.saved_game_conflict
    ADD CONSTRAINT saved_game_conflict_account_id_fkey FOREIGN KEY (account_id) REFERENCES public.gs_account(id);


--
-- Name: saved_game_cover saved_game_cover_account_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.saved_game_cover
    ADD CONSTRAINT saved_game_cover_account_id_fkey FOREIGN KEY (account_id) REFERENCES public.gs_account(id);


--
-- Name: session session_player_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.session
    ADD CONSTRAINT session_player_id_fkey FOREIGN KEY (player_id) REFERENCES public.player(id);


--
-- Name: user_data user_data_player_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.user_data
    ADD CONSTRAINT user_data_player_id_fkey FOREIGN KEY (player_id) REFERENCES public.player(id);


--
-- PostgreSQL database dump complete
--


