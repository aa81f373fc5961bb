#pragma once

// ":: Consulta Movimento Entrada ::": the modal search with which a window picks one of the
// company's stock movements (CE_MOVIM) by period, number, document, CFOP or partner name
// (pesquisa_mov_entrada.h). It opens on "Núm.Lançamento"; changing the kind empties the list.
// The caller reads the chosen row after it closes: nothing is chosen when the window was
// closed, or the grid was empty.

#include "invoicing/pesquisa_mov_entrada.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmPesqMovEntrada : public QDialog {
    Q_OBJECT
public:
    // The current user's branch visibility applies. `documentosTransporte`: the freight bill
    // window's link search, listing supplier movements of the transport-document models only.
    TfrmPesqMovEntrada(db::Database &db, int empresa, QWidget *parent = nullptr);
    TfrmPesqMovEntrada(db::Database &db, int empresa, bool documentosTransporte,
                       QWidget *parent = nullptr);
    static QString Caption();

    // The kind of search (0 "Período" … 4 "Fornecedor/Cliente") and its inputs.
    int tipoPesquisa() const;
    void setTipoPesquisa(int tipo);
    void rdgTipoPesqClick();
    // btnPesqClick: the kind's check, then the list; "Lançamento não encontrado" when empty.
    void Pesquisa();
    // dbgPesqDblClick: chooses the current row when the list has one, and closes.
    void Escolhe();
    const std::optional<MovimentoEntrada> &escolhido() const { return escolhido_; }
    const std::vector<MovimentoEntrada> &linhas() const { return linhas_; }

    QGroupBox *rdgTipoPesq = nullptr;
    QRadioButton *rdbTipo[5] = {};
    QLabel *lblPesq = nullptr;
    QLabel *lblFinal = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFinal = nullptr;
    QLineEdit *edtPesq = nullptr;
    QComboBox *dblckCfop = nullptr;
    QPushButton *btnPesq = nullptr;
    QTableWidget *dbgPesq = nullptr;
    QLineEdit *edtDataInc = nullptr;
    QLineEdit *edtUsuarioInc = nullptr;
    QLineEdit *edtDataAlt = nullptr;
    QLineEdit *edtUsuarioAlt = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void montaTela();
    void mostraLinhaAtual();
    void focaEntrada();
    FiltroPesquisaMovEntrada filtro() const;

    db::Database &db_;
    int empresa_;
    bool documentosTransporte_ = false;
    std::vector<MovimentoEntrada> linhas_;
    std::optional<MovimentoEntrada> escolhido_;
};

} // namespace tarvo::invoicing
