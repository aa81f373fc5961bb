#pragma once

// Rules of the counting transaction window that need no widget: a new count's header values,
// the entry-date limit, the K280 period check, the refusals of processing a detailed
// inventory, the fiscal balances of the K280 step, deleting a count with everything the
// counting application wrote for it, and the stock processing that follows a save (with the
// clerk's answers asked through an interface, before any database transaction begins).

#include "stock/conferencia_inventario.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

class TRyTransAvulsaEstoqueLanc;

// The header columns of a new count: a plain count, or an inventory run when the counting
// application is in use (partial, in the parameter's mode; a detailed one at cycle 1, open).
QVariantMap NovaContagem(db::Database &db);

// The current user's HAB_CONT_RETRO_MES_ATUAL.
QString HabContRetroMesAtual(db::Database &db, int company, int user);

// The entry date as the posting date and the user's retroactive right allow it: with 'N', a
// date in the posting month or later becomes the posting day and an earlier one the last day
// of its own month; otherwise only a date after the posting day becomes the posting day.
QDate LimitaDataEntrada(const QDate &entry, const QDate &posting, const QString &habContRetro);

// Empty when the K280 period may follow a count of `entry`; else the refusal.
QString ValidaPeriodoK280(const QDate &entry, int mesK280, int anoK280);

// Empty when a detailed inventory may be processed; else the refusal.
QString RecusaProcessamentoDetalhado(const TRyInventStatus &status, bool closed);

// QTD_ANT_FISCAL of each product: its fiscal balance at the closing of the entry date's month
// (0 without one). Throws Error "ERRO ao obter saldo em estoque anterior do produto …".
QHash<int, double> SaldosAnterioresFiscais(db::Database &db, int company, int branch,
                                           const QDate &entry, const QList<int> &products);

// Deletes an unprocessed count with its items, cycle counts, readings and locations, in one
// transaction. False with the reason in `error` (nothing deleted) when it is processed or gone.
bool ExcluiContagem(db::Database &db, int company, int number, QString &error);

// The company's branches the user may count (only his visible ones when HABVISFIL is 'S'):
// code and "00<code>-<RAZAO_SOCIAL>", in code order.
QList<QPair<int, QString>> FiliaisContagem(db::Database &db, int company, int user);

// A product as a count item takes it; nullopt when the company has no such product.
struct ProdutoContagem {
    int product = 0;
    QString description;
    QString unit;
    QString conversionUnit;
    double factor = 0;
    QString packUnit;
    double packFactor = 0;
    QString ean;
    bool hasMaster = false; // PROD_MESTRE > 0: counted through its master product
};
std::optional<ProdutoContagem> ProdutoParaContagem(db::Database &db, int company, int product);

// The clerk's answers to the questions of the processing after a save.
class PerguntasProcessamentoContagem {
public:
    virtual ~PerguntasProcessamentoContagem() = default;
    // PerguntaAplicacaoFechamentoCustoMedio: 1, 2, 3, or 0 without a choice.
    virtual int aplicacaoFechamento() = 0;
    // TfrmAlteraSaldoAtual: true for "SIM" (the count changes today's balance).
    virtual bool contabilizaSaldoAtual() = 0;
    // Yes/No on the text, default Yes.
    virtual bool confirma(const QString &text) = 0;
};

struct ResultadoProcessamentoContagem {
    bool processado = false;
    bool erro = false; // the message is an error; otherwise information
    QString mensagem;  // empty when processed
};

// The stock processing after a save: loads the saved count on the model, asks what the count's
// dates call for and processes it. A cancelled or failed processing leaves the count saved and
// unprocessed.
ResultadoProcessamentoContagem
ProcessaEstoqueContagem(TRyTransAvulsaEstoqueLanc &lanc, int company, int branch, int number,
                        const QString &userName, PerguntasProcessamentoContagem &perguntas);

// The window's process-after-save mark. Raised by the confirmation of a processing, consumed
// by the next save, and lowered whenever the processing stops before it: a later plain save
// must not process stock.
class ProcessamentoAposGravar {
public:
    bool elevado() const { return raised_; }
    void baixa() { raised_ = false; }
    // Raises the mark and runs the K280 steps when the count has them (the period check; the
    // fiscal balances are the caller's `saldoAnterior`, which throws on failure). False, with
    // the mark lowered and the refusal in `mensagem`, when one fails.
    template <typename SaldoAnterior>
    bool inicia(bool k280, const QDate &entry, int mesK280, int anoK280,
                SaldoAnterior saldoAnterior, QString &mensagem)
    {
        raised_ = true;
        mensagem.clear();
        if (k280) {
            mensagem = ValidaPeriodoK280(entry, mesK280, anoK280);
            if (mensagem.isEmpty()) {
                try {
                    saldoAnterior();
                } catch (const std::exception &e) {
                    mensagem = QString::fromUtf8(e.what());
                }
            }
        }
        if (!mensagem.isEmpty())
            raised_ = false;
        return raised_;
    }
    // Whether the save that just succeeded must process the stock; the mark is lowered.
    bool consome()
    {
        const bool raised = raised_;
        raised_ = false;
        return raised;
    }

private:
    bool raised_ = false;
};

} // namespace tarvo::stock
