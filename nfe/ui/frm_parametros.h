#pragma once

// ":: Parâmetros NFe ::": a branch's NF-e parameters (one row per branch of the current company)
// and its other persons authorised to download the XML, saved together by the rules of
// nfe/parametros_nfe.h. The secrets (mail password, the PFX password of the van-sales
// certificate, the NFC-e code) are write-only edits: never read back, empty keeps the stored one.

#include "framework/ui/frm_temp_new_form.h"

#include <QHash>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TfrmParametros : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmParametros(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParametros() override;

    static QString Caption(); // ":: Parâmetros NFe ::"

    // The list of the current company's branches' rows, browse mode.
    void FormShow();
    void actNovoExecute();
    void actAlterarExecute();
    // The rules' save; a refusal is shown and its page brought forward, the row kept in edit.
    void actSalvarExecute();
    void actCancelarExecute();
    void actTestarEmailExecute();
    void btnAdicionarDocClick();
    void btnRemoverDocClick();

    // The edit of a column by its name (a QLineEdit, QCheckBox, QComboBox or QDateEdit).
    QWidget *editor(const QString &coluna) const { return editores_.value(coluna); }
    bool editando() const { return estado_ != Estado::Navegando; }

    QTabWidget *pgcPrincipal = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QTableWidget *wwdbgrdAutorizacao = nullptr;
    QPushButton *btnAdicionarDoc = nullptr;
    QPushButton *btnRemoverDoc = nullptr;
    QAction *actTestarEmail = nullptr;

private:
    enum class Estado { Navegando, Inserindo, Alterando };
    void montaPaginas();
    void carregaFiliais();
    void carregaLinha(int filial);
    void limpaEdicao();
    void modoEdicao(Estado estado);
    QVariantMap valores() const;
    int filialSelecionada() const;

    db::Database &db_;
    Estado estado_ = Estado::Navegando;
    QHash<QString, QWidget *> editores_;
    QVariantMap lidos_; // the row as read for Alterar
};

} // namespace tarvo::nfe
