#pragma once

// Receivable titles keyed by hand: the instalment rules (generation from the payment term,
// commission spread, the locks of settled, boleto and commission-paid instalments) as pure
// functions, and the title's save and delete, each in one transaction.

#include "commercial/payment_terms.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ParcelaTitulo {
    int parcela = 0;
    double vrPar = 0;
    QDate dtVecto;
    double vrComissao = 0;
    QString msgBoleto;
    // Read from the stored row; a new instalment has none of them.
    QDate dtPagto;
    QVariant bolid;
    QDate dtBxComissao;
    QString flagCobreg;
    int codUserBxComissao = 0;
    QString usuarioBxComissao;
    double vrComissaoOrig = 0;
    // Set by the commission panel: the save writes the payment marks back.
    bool baixaComissaoAlterada = false;
    bool comissaoAberta() const { return !dtBxComissao.isValid(); }
};

// The term's instalments of `valor` split by their shares (the last takes what the others
// left), each due by `vencimento` (RetornaVencimento of the term's basis from the title's date),
// and `comissao` spread over them.
using VencimentoParcela = std::function<QDate(const commercial::ParcelaCondicao &)>;
QList<ParcelaTitulo> GeraParcelasTitulo(const commercial::PlanoCondicao &plano, double valor,
                                        double comissao, const VencimentoParcela &vencimento);

// Every open commission takes its instalment's share of `comissao`, to the cent; paid ones keep
// theirs, and the cents left over go to the first instalment whose commission is open.
void RateiaComissaoParcelas(QList<ParcelaTitulo> &parcelas, double comissao);

// The first refusal of saving a keyed instalment of a title dated `dataTitulo`, or empty.
QString RecusaParcelaTitulo(const ParcelaTitulo &p, const QDate &dataTitulo);
// The first refusal of changing or deleting an instalment (`excluir`), or empty. With
// `alteraTitBol` a boleto's instalment may change its due date only (`soVencimento` set).
QString RecusaEdicaoParcela(const ParcelaTitulo &p, bool excluir, bool alteraTitBol,
                            bool *soVencimento = nullptr);

// The commission panel's edit of one instalment: its value, payment date and paying user.
struct ComissaoParcela {
    double valor = 0;
    QDate dtBx;
    int codUser = 0; // 0 or less: no user
    QString nomeUser;
};
// Applies `c` to `p`, or gives the refusal (a payment date after the server's `hoje`). The first
// change keeps the commission the instalment had in `vrComissaoOrig`.
QString AplicaComissaoParcela(ParcelaTitulo &p, const ComissaoParcela &c, const QDate &hoje);

struct ChaveTituloReceber {
    int company = 0;
    int codDiv = 0;
    int titulo = 0; // 0 on a new title: numbered at the save
    QString tipo;
    QString serie;
};

struct TituloReceber {
    ChaveTituloReceber chave;
    int codCli = 0;
    QDate data;
    double valor = 0;
    QVariant codPagto;
    QVariant codVend;
    double bcComissao = 0;
    double vrComissao = 0;
    QVariant codPort;
    QVariant conta;
    QString obs;
    QString operacao = QStringLiteral("E"); // "E" Efetivo, "P" Previsão
};

// The series a new title takes: the branch's invoice series for "NF", else "0".
QString SerieTituloManual(const QString &tipo, const QString &serieFilial);

// Refuses changing (or, with `excluir`, deleting) a settled title (SITUACAO "F").
void RecusaTituloLiquidado(db::Database &db, const ChaveTituloReceber &chave, bool excluir);
// The first reason the title cannot be deleted (or its term changed): a paid instalment, a
// boleto, a paid commission; empty when none.
QString RecusaManutencaoTitulo(db::Database &db, const ChaveTituloReceber &chave);

// Writes the title and its instalments in one transaction: a new title numbered from the
// company's counter (its key unique), a changed one replacing its instalments, the boleto due
// dates of instalments with a boleto moved with them. Instalments are renumbered 1, 2, 3 …
// only when no instalment of the title is referenced by a settlement, a boleto or a cheque.
// The user `codUsuario` (`usuario` his nickname) must hold the insert (new title) or change
// right of "Contas a Receber" menu 1, item 1 in the title's company, and HAB_ALT_COMISSAO_CR
// "S" to save an instalment's commission edit (AplicaComissaoParcela); nothing is written
// otherwise. Returns the title's number.
int GravaTituloReceber(db::Database &db, const TituloReceber &titulo,
                       QList<ParcelaTitulo> parcelas, const QString &usuario, int codUsuario);
// "Usuário não possui privilégio para alterar a comissão das parcelas do título!"
QString MensagemSemPrivilegioComissao();

// Whether an instalment of the title is referenced elsewhere (a settlement, a boleto, a cheque).
bool ParcelasReferenciadas(db::Database &db, const ChaveTituloReceber &chave);

// The deletion, after the user said yes: the log of the title and its instalments with the
// justification, then the title and its instalments, in one transaction; a failed log stops it.
// The user `codUsuario` must hold the delete right of "Contas a Receber" menu 1, item 1.
void ExcluiTituloReceber(db::Database &db, const ChaveTituloReceber &chave,
                         const QString &usuario, int codUsuario, const QString &justificativa);

} // namespace tarvo::receivables
