#pragma once

// ":: Mensagem Comercial ::": the commercial message printed on sales orders and the payment
// instructions of the company (order layout 17). Alterar follows the alter right on the
// routine "Mensagem Comercial" of "Vendas"; instructions added or removed stay in the window
// until Salvar, which stores message and instructions in one transaction.

#include "admin/mensagem_comercial.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfrmMsgCom : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMsgCom(QWidget *parent = nullptr);
    TfrmMsgCom(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Mensagem Comercial ::"

    void FormShow();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void btnAdicionarItensClick();
    void btnRemoverItensClick();
    bool editando() const { return editando_; }

    QTabWidget *pgcMsg = nullptr;
    QLineEdit *dbeMsgCom = nullptr;
    QCheckBox *wwchbxHabInstrucaoPgto = nullptr;
    QTableWidget *wwdbgInstrucaoPgto = nullptr;
    QPushButton *btnAdicionarItens = nullptr;
    QPushButton *btnRemoverItens = nullptr;
    QAction *Alterar = nullptr;
    QAction *Salvar = nullptr;
    QAction *Cancelar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostra();
    void defineEdicao(bool editando);
    MensagemComercial lida() const;

    db::Database &db_;
    MensagemComercial guardada_;
    bool editando_ = false;
    bool podeAlterar_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::admin::ui
