#pragma once

// The help window of every routine window (F1). Help texts are keyed by the window's class
// name, kept per language in the company database (framework/app/help_schema.h), and read
// approved only; users holding the help-editing right edit them, and every save is logged.

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo {

// Opens a link from the database or a help text in the default browser, but only an absolute
// http or https address; anything else (javascript:, file:, relative text) is refused with a
// message. Returns whether the link was handed to the browser.
bool AbreLinkExterno(const QString &link);
// Replaces the browser hand-off (tests); an empty function restores QDesktopServices.
void setUrlOpener(std::function<bool(const QUrl &)> opener);

class TfrmTemplateAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTemplateAjuda(QWidget *parent = nullptr);
    ~TfrmTemplateAjuda() override;

    // Opens the help of the form (key: its class name; title: its caption without "::"),
    // modally, and frees it.
    static void ShowHelp(QWidget *form);
    // How the help window is shown modally; tests replace it. An empty function restores exec().
    static void setModalRunner(std::function<void(TfrmTemplateAjuda &)> runner);
    static void runModal(TfrmTemplateAjuda &window);

    // The caption without any "::", trimmed.
    static QString TituloDoCaption(const QString &caption);
    // "Aprovado", "Reprovado", "Pendente de aprovação" or empty, for the APROVADO value.
    static QString AprovadoDescricao(const QString &aprovado);

    void setHelpKey(const QString &key) { helpKey_ = key; }
    QString helpKey() const { return helpKey_; }
    void setTitle(const QString &title) { title_ = title; }
    QString title() const { return title_; }

    // Connects, chooses the mode and loads Portuguese (on every show).
    void FormShow();
    bool isReadOnly() const { return readOnly_; }
    int language() const { return language_; }
    QString lastError() const { return lastError_; }

    // 0 Portuguese, 1 English, 2 Spanish; false (nothing changes) while edits are unsaved.
    bool escolheIdioma(int language);
    // Checks, saves in one transaction and closes; false when the check or the save failed.
    bool actSalvarExecute();
    void actCancelarExecute();
    void actFecharExecute();
    void dbtxtLinkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void applyLanguageTexts();
    void applyMode();
    bool load();
    void clearContents();
    void markDirty();
    bool hasApprovedRow(const QString &suffix, const QString &failure);
    void reportError(const QString &sentence, const QString &detail);
    QString suffix() const;

    db::Database *db_ = nullptr;
    QString helpKey_;
    QString title_;
    int language_ = 0;
    bool readOnly_ = true;
    bool loading_ = false;
    bool dirty_ = false;
    QString lastError_;
    std::optional<int> masterId_;
    QString aprovado_;

    QTextEdit *resumo_ = nullptr;
    QTextEdit *detalhes_ = nullptr;
    QLineEdit *linkEdit_ = nullptr;
    QPushButton *linkText_ = nullptr;
    QLabel *lblResumo_ = nullptr;
    QLabel *lblDetalhes_ = nullptr;
    QLabel *lblVideo_ = nullptr;
    QLabel *lblCampos_ = nullptr;
    QLabel *lblRotinas_ = nullptr;
    QLabel *aprovadoText_ = nullptr;
    QLabel *lblDica_ = nullptr;
    QTableWidget *campos_ = nullptr;
    QTableWidget *rotinas_ = nullptr;
    QToolButton *btnIdioma_ = nullptr;
    QAction *actPortugues_ = nullptr;
    QAction *actIngles_ = nullptr;
    QAction *actEspanhol_ = nullptr;
    QAction *actSalvar_ = nullptr;
    QAction *actCancelar_ = nullptr;
    QAction *actFechar_ = nullptr;
    QPushButton *btnSalvar_ = nullptr;
    QPushButton *btnCancelar_ = nullptr;
    QPushButton *btnFechar_ = nullptr;
};

} // namespace tarvo
