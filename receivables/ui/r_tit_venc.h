#pragma once

// ":: Titulos por Vencto ::": the receivable instalments due in a period, by due date or by
// seller, previewed or sent as a PDF by e-mail (TfrmEnvRelEmail).

#include "framework/app/lookup_lists.h"
#include "framework/report/page_model.h"
#include "receivables/titulos_vencimento.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmEnvRelEmail;

class TR_tit_venc : public QWidget {
    Q_OBJECT
public:
    explicit TR_tit_venc(QWidget *parent = nullptr);
    explicit TR_tit_venc(db::Database &db, QWidget *parent = nullptr);
    ~TR_tit_venc() override;
    static QString Caption(); // ":: Titulos por Vencto ::"

    void FormShow();
    // "Posição em" only for "Abertos".
    void wwrdgSitClick();
    bool ValidaFiltrosVencto();
    // Selects the rows and lays the chosen report out; previews it unless an e-mail window is
    // open. False when a check or an empty result stopped it (after its message).
    bool BitBtn1Click();
    // Opens the e-mail window of this report (not modal).
    TfrmEnvRelEmail *btnEmailClick();
    // A user tied to a seller: that seller alone, ticked.
    void CarregaVendedorUsuario(int vendedor, const app::LookupScope &escopo);

    // What the print sends to the routines.
    SP_ERP_CONSRELTIT_CR_VENCTO_Args Parametros() const;
    // The report the last print laid out.
    const std::optional<report::Document> &RelatorioPreparado() const { return preparado_; }
    // The seller list as the routines take it: "(000)" for "000-TODOS", "()" for none.
    QString ListaVendedores() const;
    // 0 "Data", 1 "Vendedor".
    int Agrupamento() const;
    TfrmEnvRelEmail *JanelaEmail() const;

    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QCheckBox *chkPosicao = nullptr;
    QDateEdit *wwdtpPosicao = nullptr;
    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TRyCheckCombo *cxckhbxCidade = nullptr;
    TRyCheckCombo *cxckhbxItinerario = nullptr;
    QLineEdit *edtCliente = nullptr;
    QComboBox *cbbTipoDoc = nullptr;
    QGroupBox *wwrdgCliente = nullptr;
    QGroupBox *wwrdgSit = nullptr;
    QGroupBox *wwrdgAgrup = nullptr;
    QGroupBox *wwrdgTitulos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnEmail = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void monta();
    report::Document imprime(const db::RowSet &linhas) const;

    db::Database &db_;
    std::optional<report::Document> preparado_;
    QPointer<TfrmEnvRelEmail> email_;
    bool mostrada_ = false;
};

} // namespace tarvo::receivables
