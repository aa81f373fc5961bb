#pragma once

// The keyed invoice's export and medicine-lot dialogs: ":: Dados da Exportação ::" (the
// invoice's export header), ":: Grupo de Exportação do Produto ::" (a line's export rows) and
// ":: Lote de Medicamento ::" (a line's lots). Their rules are invoicing/nota_digitada_exportacao.h
// and invoicing/nota_digitada_referencias.h.

#include "invoicing/nota_digitada.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmDadosExportacao : public QDialog {
    Q_OBJECT
public:
    TfrmDadosExportacao(db::Database &db, NotaDigitada &nota, bool edita,
                        QWidget *parent = nullptr);
    bool cxbtnConfirmarClick();

    QComboBox *wwdblckUFEmbarque = nullptr;
    QLineEdit *dbedtLocalEmbarque = nullptr;
    QLineEdit *dbedtLocalDespacho = nullptr;
    QPushButton *cxbtnConfirmar = nullptr;
    QPushButton *cxbtnCancelar = nullptr;

private:
    NotaDigitada &nota_;
    bool edita_;
};

class TfrmDadosItemExportacao : public QDialog {
    Q_OBJECT
public:
    TfrmDadosItemExportacao(db::Database &db, NotaDigitada &nota, int item, bool edita,
                            QWidget *parent = nullptr);
    void cxbtnAdicionarClick();
    void cxbtnEditarClick();
    void cxbtnSalvarClick();
    void cxbtnCancelarClick();
    void cxbtnRemoverClick();

    QTableWidget *wwdbgrdGrupoExportacao = nullptr;
    QLineEdit *dbedtDrawback = nullptr;
    QLineEdit *dbedtRegExportacao = nullptr;
    QLineEdit *dbedtQtdExportada = nullptr;
    QLineEdit *dbedtChaveNFe = nullptr;
    QPushButton *cxbtnAdicionar = nullptr;
    QPushButton *cxbtnEditar = nullptr;
    QPushButton *cxbtnSalvar = nullptr;
    QPushButton *cxbtnCancelar = nullptr;
    QPushButton *cxbtnRemover = nullptr;

public Q_SLOTS:
    // Refused while a row is pending, or while the rows do not make the line.
    void done(int r) override;

private:
    void mostra();
    void ModoNavegacaoExportacao(bool navegacao);

    NotaDigitada &nota_;
    int item_;
    bool edita_;
    int emEdicao_ = -2; // −2 none, −1 a new row, else the row
};

class TfrmLoteMedIt : public QDialog {
    Q_OBJECT
public:
    TfrmLoteMedIt(db::Database &db, NotaDigitada &nota, int item, bool edita,
                  QWidget *parent = nullptr);
    void btnNovoLoteClick();
    void btnAltLoteClick();
    void btnSalvarLoteClick();
    void BtnExcLoteClick();

    QTableWidget *wwDBGrid1 = nullptr;
    QLineEdit *edtLote = nullptr;
    QLineEdit *edtQtd = nullptr;
    QDateEdit *dtFabric = nullptr;
    QDateEdit *dtValidade = nullptr;
    QLineEdit *edtVrPmc = nullptr;
    QPushButton *btnNovoLote = nullptr;
    QPushButton *btnAltLote = nullptr;
    QPushButton *btnSalvarLote = nullptr;
    QPushButton *BtnExcLote = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void mostra();

    db::Database &db_;
    NotaDigitada &nota_;
    int item_;
    bool edita_;
    int emEdicao_ = -2;
    RegistroNf pendente_;
};

} // namespace tarvo::invoicing
