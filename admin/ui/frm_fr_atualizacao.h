#pragma once

// " :: Atualizações Automáticas ::": asks the update server for the company's package, and when
// it is newer than the running version downloads it as a job (progress, cancel) and checks its
// signature; a verified package is handed to the configured command, or the administrator is
// told where it is. A package can also be chosen by hand (double click on the picture): it is
// used only when its signature verifies. The button comes back enabled whatever happens.

#include "admin/atualizacao_automatica.h"
#include "framework/ui/frm_temp_new_form.h"

#include <functional>

class QLabel;
class QProgressBar;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfrmFRAtualizacao : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmFRAtualizacao(QWidget *parent = nullptr);
    TfrmFRAtualizacao(db::Database &db, QWidget *parent);

    static QString Caption(); // " :: Atualizações Automáticas ::"

    void actVerificarAtualizacoesExecute();
    void imgPacoteDblClick();
    // Tests give their own settings, version and end of the program.
    void setConfiguracao(ConfigAtualizacao config) { config_ = std::move(config); }
    void setVersaoAtual(const QString &versao);
    std::function<void()> encerraPrograma;

    QLabel *lblVerAtual = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblProgresso = nullptr;
    QProgressBar *prgBar = nullptr;
    QToolButton *cxbtnVerAtualizacoes = nullptr;
    QAction *actVerificarAtualizacoes = nullptr;
    QLabel *lblMorvic = nullptr;
    QToolButton *imgPacote = nullptr;

private:
    void Atualizar(const QString &pacote);

    db::Database &db_;
    std::optional<ConfigAtualizacao> config_;
    QString versaoAtual_;
    QString pacote_; // the last check's package name
};

} // namespace tarvo::admin::ui
