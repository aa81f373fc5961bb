#pragma once

// The small dialogs of the inventory count window around the processing of a count:
//
// - TRySelecaoAlteracaoFechamentoEstoque: how the count applies to the average-cost closing
//   (PerguntaAplicacaoFechamentoCustoMedio gives 1, 2 or 3; 0 when closed without a choice,
//   which cancels the processing);
// - TfrmAlteraSaldoAtual: whether a count of an earlier month must change today's balance;
// - TfrmTransacaoAvulsaContagemK280: the month and year of the count's K280 record (SPED
//   Fiscal), edited in the count header while the count window edits it;
// - TRyDBComboTipoMercadoria: the goods-type filter of the count header in a check combo.

#include "framework/ui/frm_temp_new_form.h"
#include "framework/ui/ry_check_combo.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class TRySelecaoAlteracaoFechamentoEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TRySelecaoAlteracaoFechamentoEstoque(QWidget *parent = nullptr);

    // 1 "Não aplicar...", 2 "Aplicar somente nos itens...", 3 "Substituir..."; 0 until chosen.
    int choice() const { return choice_; }

    QPushButton *btnNaoAlterar = nullptr;
    QPushButton *btnApenasItens = nullptr;
    QPushButton *btnTodos = nullptr;

private:
    void btnClick(int choice);
    int choice_ = 0;
};

// Shows the question modally; 0 when it was closed without a choice.
int PerguntaAplicacaoFechamentoCustoMedio(QWidget *parent = nullptr);

class TfrmAlteraSaldoAtual : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlteraSaldoAtual(QWidget *parent = nullptr);

    // True: the count must reach today's balance. False at creation.
    bool answer = false;

    QPushButton *cxbtnNAO = nullptr;
    QPushButton *cxbtnSIM = nullptr;
};

// The K280 period of the count header `header` (MES_K280, ANO_K280; K280 is set on closing).
class TfrmTransacaoAvulsaContagemK280 : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmTransacaoAvulsaContagemK280(db::Database &db, db::Dataset &header,
                                    QWidget *parent = nullptr);
    ~TfrmTransacaoAvulsaContagemK280() override;

    static QString Caption(); // ":: SPED Fiscal - K280 ::"
    // The open form, if any (the count window makes only one).
    static TfrmTransacaoAvulsaContagemK280 *instance();
    // Creates the form when there is none and shows it modally until it closes.
    static void Executa(db::Database &db, db::Dataset &header, QWidget *parent = nullptr);

    // Closes when the header is not being edited, or when the period is valid (then K280 'S'
    // for a month and a year, else 'N'); otherwise says why and stays open.
    void actFecharExecute() override;
    // The period check alone: the failure's message shown and its field focused; true when valid.
    bool ValidaPeriodo();

    QLineEdit *dbedtMes = nullptr;
    QLineEdit *dbedtAno = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void writeBack();
    db::Database &db_;
    db::Dataset &header_;
};

// Class procedures on the check combo of the count header's goods-type filter. The combo shows
// the 13 goods types; the header's field holds ";" and their positions joined by ",".
class TRyDBComboTipoMercadoria {
public:
    // The check combo with its data field in the header dataset.
    struct Combo {
        TRyCheckCombo &combo;
        db::Dataset &dataSet;
        QString dataField = QStringLiteral("FILTRO_TIPO_MERCADORIA");
    };
    // Fills the 13 goods types with only "00" ticked.
    static void Prepare(TRyCheckCombo &combo);
    // The keys of the ticked goods types, in table order.
    static QStringList GetSelectedCodes(TRyCheckCombo &combo);
    // Writes ";" + the keys' positions joined by "," (-1 for an unknown key) into the field.
    static void StoreCodes(const Combo &combo, const QStringList &codes);
    // StoreCodes with the single key "00" (";1").
    static void StoreDefault(const Combo &combo);
};

} // namespace tarvo::stock
