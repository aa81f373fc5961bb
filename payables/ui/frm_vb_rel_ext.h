#pragma once

// ":: Relatório Extrato :: ": a seller's allowance statement printed by day ("Sintético"), every
// seller's balance ("Sintético II"), entry by entry ("Analítico") or narrowed to a customer,
// product or class chosen through their searches; account and period only where the allowance
// is split. A user who sees only his supervisors' sellers prints one seller, and "Sintético II"
// lists only his sellers.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

#include <QList>

#include <functional>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct ExtratoVerbaImpresso;

// The statement on A4 (across for the analytic ones), its title lines above the columns and
// its summary ("Saldo Atual:", or the variant's totals) after the last line.
report::Document MontaRelatorioExtratoVerba(const ExtratoVerbaImpresso &e, const QString &conta,
                                            const QString &periodo, const QDateTime &emissao);

class TfrmVbRelExt : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmVbRelExt(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Relatório Extrato :: "

    void FormShow();
    bool actImprimirExecute() override;
    // The search of the enabled button; the customer search needs a seller.
    void actLocalizarExecute();
    bool ValidaFiltroAnalitico();

    QComboBox *dblckPesqVendedor = nullptr;
    QComboBox *cbbContaVerba = nullptr;
    QRadioButton *rbSin = nullptr;
    QRadioButton *rbSinII = nullptr;
    QRadioButton *rbAna = nullptr;
    QRadioButton *rbAnaCli = nullptr;
    QRadioButton *rbAnaProd = nullptr;
    QRadioButton *rbAnaCla = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnPesqCla = nullptr;
    QLineEdit *edtResPesq = nullptr;
    // Runs a search window modally; tests drive it instead.
    std::function<void(QDialog &)> abrePesquisa;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HabilitaBotoesPesquisa(QPushButton *ativo);
    void LimpaResultadoPesquisa();
    void ImprimeExtrato();
    void executa(QDialog &dialogo);
    db::Database &db_;
    bool porConta_ = false;
    bool restrito_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::payables
