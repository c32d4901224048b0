// The page's side of shell/web/page.cpp, linked into index.js.
mergeInto(LibraryManager.library, {
    // SDL's Web Audio code calls these, and nothing else pulls them into the build.
    mogu_focus_canvas__deps: ["$autoResumeAudioContext", "$dynCall"],
    mogu_focus_canvas: function () {
        const canvas = document.getElementById("canvas");
        if (canvas) canvas.focus();
    },

    mogu_show_fatal_message: function (text) {
        const message = document.createElement("pre");
        message.id = "fatal";
        message.textContent = UTF8ToString(text);
        const canvas = document.getElementById("canvas");
        if (canvas) canvas.replaceWith(message);
        else document.body.appendChild(message);
    },
});
