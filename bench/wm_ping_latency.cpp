// Asks a window the window manager's liveness question (_NET_WM_PING) over
// and over for a while and prints how long its answers took. A Qt program
// answers from its event loop, so the figures say how long that loop was
// held at a time: a program whose loop never waits on anything answers in
// well under a millisecond.
//
//   wm_ping_latency WINDOW_ID SECONDS [PAUSE_MS]
//
// One question at a time: the next goes PAUSE_MS (default 20) after the
// answer, so a loop held for 400 ms shows as one answer of about 400 ms.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW_ID SECONDS [PAUSE_MS]\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0));
    const double seconds = std::stod(argv[2]);
    const int pauseMs = argc > 3 ? std::atoi(argv[3]) : 20;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot reach the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    // The answer goes to the root window for whoever watches its children.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");

    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<double> answersMs;
    int unanswered = 0;
    std::uint32_t serial = 0x4B000000;  // ours, told apart from the window manager's own questions
    while (Clock::now() < end) {
        ++serial;
        xcb_client_message_event_t question{};
        question.response_type = XCB_CLIENT_MESSAGE;
        question.format = 32;
        question.window = window;
        question.type = protocols;
        question.data.data32[0] = ping;
        question.data.data32[1] = serial;
        question.data.data32[2] = window;
        const auto asked = Clock::now();
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&question));
        xcb_flush(c);
        bool answered = false;
        // An answer that takes longer than 5 s counts as none.
        while (!answered && Clock::now() - asked < std::chrono::seconds(5)) {
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 50);
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                    if (m->window == root && m->data.data32[0] == ping && m->data.data32[1] == serial) {
                        answersMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
                        answered = true;
                    }
                }
                std::free(e);
            }
            if (xcb_connection_has_error(c)) return 1;
        }
        if (!answered) ++unanswered;
        poll(nullptr, 0, pauseMs);
    }
    const double maxMs = answersMs.empty() ? 0 : *std::max_element(answersMs.begin(), answersMs.end());
    const auto over = std::count_if(answersMs.begin(), answersMs.end(), [](double ms) { return ms > 50; });
    std::printf("answers %zu  unanswered %d  median %.1f ms  p99 %.1f ms  max %.1f ms  over 50 ms: %ld\n",
                answersMs.size(), unanswered, Percentile(answersMs, 0.5), Percentile(answersMs, 0.99), maxMs,
                static_cast<long>(over));
    xcb_disconnect(c);
    return 0;
}
