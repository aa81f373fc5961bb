#pragma once

// The main window's news icon (imgContNovidades): shown to the users who hold the news
// routine, with the picture of the number of versions they have not read; a click opens the
// news window. The counter start of the main window calls VerificaAcessoNovidades once the
// user has logged in.

#include "shell/release_news.h"

#include <QLabel>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

class TF_kelm;

class TNovidadesIcon : public QLabel {
    Q_OBJECT
public:
    explicit TNovidadesIcon(QWidget *parent = nullptr);

    // The connection the icon reads (default: the main connection of the application context)
    // and the options of the import thread it starts.
    void setDatabase(db::Database *db) { db_ = db; }
    void setReleaseNewsOptions(ReleaseNewsOptions options) { options_ = std::move(options); }

    // Shows the icon when the current user holds the news routine, then starts the import
    // thread and updates the counter. Errors are shown (kind "E").
    void VerificaAcessoNovidades();
    // The unread count: visible with its picture when the company has news, hidden otherwise.
    void AtualizaContadorNovidades();

    // The picture shown (ImagemContadorNovidades of the count); -1 for none.
    int picture() const { return picture_; }
    int count() const { return count_; }

    // Opens (or raises) the news window; the main window's click does it too.
    void openNews();

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    db::Database &database() const;

    db::Database *db_ = nullptr;
    ReleaseNewsOptions options_;
    int picture_ = -1;
    int count_ = -1;
};

// Registers the news window's form class for the menu routine "Novidades das Versões"; the
// window opened from the menu updates the news icons when it closes. Again does nothing.
void registerReleaseNewsWindows();

// The icon in the main window's header, created hidden the first time; registers the news
// window too.
TNovidadesIcon *installReleaseNews(TF_kelm &window);

// The main window's news methods: both install the icon when it is missing.
void VerificaAcessoNovidades(TF_kelm &window);
void AtualizaContadorNovidades(TF_kelm &window);

} // namespace tarvo::shell
