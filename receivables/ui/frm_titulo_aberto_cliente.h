#pragma once

// ":: Titulos em aberto do Cliente ::": the open instalments of one customer, marked "S" in the
// last column and handed back with "&Adicionar". The caller sets the "Tag" property: 0 the
// settlement window (every marked instalment), 1 to 4 a load or route window (one title). What
// was handed back stays in the "Resultado" property (ResultadoTitulosAbertos) after the window
// closes; each caller applies it to its own fields.

#include "receivables/titulos_abertos_cliente.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TF_bxcrp;

class TfrmTitulo_Aberto_Cliente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTitulo_Aberto_Cliente(QWidget *parent = nullptr);
    // `janela`: the settlement window that takes the marked instalments (Tag 0).
    TfrmTitulo_Aberto_Cliente(db::Database &db, TF_bxcrp *janela, QWidget *parent = nullptr);
    ~TfrmTitulo_Aberto_Cliente() override;

    static QString Caption(); // ":: Titulos em aberto do Cliente ::"

    // The grid's columns; Cod_Emp is hidden.
    enum Coluna {
        ColEmp,
        ColFil,
        ColTitulo,
        ColParcela,
        ColTipo,
        ColSerie,
        ColVenc,
        ColValor,
        ColBaixa,
        NumColunas
    };

    void edtCodCliExit();
    void btnPesq_CliClick();
    void PesquisaCliente(const QString &codigo);
    void CarregaTitulosAbertos(int codCli);
    void btnSomarClick();
    void btnAdicionarClick();
    void btnPesqTitEnter();
    void btnFecharClick();
    // A key typed in the grid: true when it changed the current row's mark ("S"/"N" only, in
    // the mark column only).
    bool dbgTit_Abe_CliKeyPress(QChar key);

    // The marked rows, in list order.
    QList<ParcelaAberta> Marcadas() const;
    ResultadoTitulosAbertos Resultado() const { return resultado_; }
    int QtdTitulosMarcados() const { return resultado_.quantidade; }

    QLineEdit *edtCodCli = nullptr, *edtCliente = nullptr, *edtTit = nullptr;
    QPushButton *btnPesq_Cli = nullptr, *btnPesqTit = nullptr, *btnSomar = nullptr,
                *btnAdicionar = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr;
    QTableWidget *dbgTit_Abe_Cli = nullptr;
    QLabel *lblVlr_Total = nullptr, *lblMsgRomaneio = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int tag() const;
    bool porParcelas() const; // COD_CLI_BXCR_OBRG "N"
    QString nomeCliente(int codCli, bool &achou) const;
    bool abreConsultaCliente();
    void mostraLinhas();

    db::Database *db_;
    TF_bxcrp *janela_;
    // cds_Tit_Abe_Cli: what the grid shows, emptied when the window closes.
    QList<ParcelaAberta> cds_Tit_Abe_Cli;
    ResultadoTitulosAbertos resultado_;
    bool fechando_ = false;
    bool pesquisando_ = false; // focus moves inside a search are no new search
};

} // namespace tarvo::receivables
