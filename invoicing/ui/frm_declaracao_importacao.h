#pragma once

// The import declarations of a keyed invoice line: ":: Consulta/Cadastro de Declaração de
// Importação e Adição ::" lists the line's declarations and additions and totals its import ICMS
// base; ":: Apontamento de Declaração de Importação - DI ::" and ":: Apontamento de Adição ::"
// key one of each. Their rules are invoicing/nota_digitada_declaracoes.h.

#include "invoicing/nota_digitada.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmCadDI : public QDialog {
    Q_OBJECT
public:
    TfrmCadDI(db::Database &db, NotaDigitada &nota, int item, RegistroNf di, bool inclusao,
              QWidget *parent = nullptr);
    // actSalvar: the declaration kept in the line, or its refusal shown with the focus on it.
    bool actSalvarExecute();

    QLineEdit *dbeDINum = nullptr;
    QDateEdit *wwdbdtmDIDtRegistro = nullptr;
    QComboBox *wwdbcbbDITipoDoc = nullptr;
    QLineEdit *dbeDIVlrPagoPIS = nullptr;
    QLineEdit *dbeDIVlrPagoCOFINS = nullptr;
    QComboBox *wwdbcbbFormaImportacao = nullptr;
    QLineEdit *dbedtCNPJAdquirente = nullptr;
    QComboBox *dblckUFAdquirente = nullptr;
    QDateEdit *wwdbdtmDIDesembDt = nullptr;
    QLineEdit *dbeDIDesembLocal = nullptr;
    QComboBox *dblckDIDesembUF = nullptr;
    QLineEdit *dbeDIDesembCodExport = nullptr;
    QComboBox *wwdbcbbViaTransp = nullptr;
    QLineEdit *dbedtVrAFRMM = nullptr;

private:
    void formaImportacaoChange();
    void viaTranspExit();
    RegistroNf lido() const;

    NotaDigitada &nota_;
    int item_;
    RegistroNf di_;
    bool inclusao_;
};

class TfrmCadAdiDI : public QDialog {
    Q_OBJECT
public:
    TfrmCadAdiDI(NotaDigitada &nota, int item, RegistroNf adicao, bool inclusao,
                 QWidget *parent = nullptr);
    bool actSalvarExecute();

    QLineEdit *dbeNumDI = nullptr;
    QLineEdit *dbeADINum = nullptr;
    QLineEdit *dbeADINumSeq = nullptr;
    QLineEdit *dbeADICodFabric = nullptr;
    QLineEdit *dbeADIVlrDesc = nullptr;
    QLineEdit *dbeNumAtoDrawback = nullptr;

private:
    NotaDigitada &nota_;
    int item_;
    RegistroNf adicao_;
    bool inclusao_;
};

class TfrmConsDI : public QDialog {
    Q_OBJECT
public:
    // `edita`: the invoice and the line are being keyed (else the window only shows).
    TfrmConsDI(db::Database &db, NotaDigitada &nota, int item, bool edita,
               QWidget *parent = nullptr);
    ~TfrmConsDI() override;
    void mostra();
    void btnExcDIClick();
    void btnExcADIClick();
    void btnTotalBCICMSClick();
    // Leaving the edit of a line column: the value typed goes into the line, and a base, a
    // value or the II recompute what follows from them.
    void saiCampoLinha(const QString &coluna);
    // The edit of a line column on the product pages (nullptr for a column not shown).
    QLineEdit *campoLinha(const QString &coluna) const;

    QTableWidget *wwdbgrdDI = nullptr;
    QTableWidget *wwdbgrdADIDI = nullptr;
    QPushButton *btnIncluirDI = nullptr;
    QPushButton *btnAltDI = nullptr;
    QPushButton *btnExcDI = nullptr;
    QPushButton *btnIncluirADI = nullptr;
    QPushButton *btnAltADI = nullptr;
    QPushButton *btnExcADI = nullptr;
    QPushButton *btnTotalBCICMS = nullptr;
    QLineEdit *edtBaseIcms = nullptr;
    QLineEdit *edtVrIcms = nullptr;
    QTabWidget *pgcProdImpostos = nullptr;
    QLineEdit *edtDescricaoProduto = nullptr;
    QPushButton *btnAplicBCCofins = nullptr;
    QPushButton *btnAplicBCPis = nullptr;

protected:
    void done(int r) override;

private:
    void mostraAdicoes();
    QString diAtual() const;
    RegistroNf *linha();
    void abreDI(bool inclusao);
    void abreAdicao(bool inclusao);
    enum class TipoCampo { Texto, Inteiro, Valor, Quantidade };
    struct CampoLinha {
        QString coluna;
        QLineEdit *edit;
        TipoCampo tipo;
    };
    QWidget *paginasProduto();
    struct DefCampo {
        const char *coluna;
        const char *rotulo; // UTF-8
        TipoCampo tipo;
        bool editavel;
    };
    QWidget *paginaCampos(std::initializer_list<DefCampo> campos);
    void mostraLinha();

    db::Database &db_;
    NotaDigitada &nota_;
    int item_;
    bool edita_;
    std::vector<CampoLinha> campos_;
};

} // namespace tarvo::invoicing
