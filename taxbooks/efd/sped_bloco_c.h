#pragma once

// Block C of the SPED Fiscal (EFD ICMS/IPI) file, layouts 13 and 14: the invoices of the
// processed work tables NF_C100 / NF_C170 with their items (C100, C101, C105, C170, C176) and the
// analytical and observation records grouped from those items (C190, C191, C195). The items of
// the period are read in batches once, never per document; block 0 asks this class which
// participants, items and units the block names, so that it lists exactly those.

#include "framework/db/row_set.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <set>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::taxbooks::efd {

class DestinoSped;
struct TParamGeracao;

// Situations "02", "04" and "05" (cancelled, denied, unused number) get the short C100 only.
bool situacaoSemDetalhe(const QString &codSit);
// The entry/exit date sent in C100: empty for an exit dated after the period end, compared as
// dates (a time of day never pushes the last day out).
QVariant dataEntradaSaidaC100(const QString &indOper, const QVariant &dtES, const QDate &fim);
// An amount as C195 writes it in its text: general format, "," decimals, no trailing zero.
QString textoValorSped(double valor);

// One C195 line: observation code and complementary text.
struct LinhaC195 {
    QString codigo;
    QString texto;
};
// The plain-mode lines of an entry's amounts, in file order; each only when positive.
QList<LinhaC195> linhasC195(double vlIpi, double vlSt, double bcSt, double vlIcmsSimples);

class BlocoCSped {
public:
    struct Contexto {
        db::Database &db;
        const TParamGeracao &param;
        int versao;
        QString ufFilial;
        QString ignoraEnfDecla; // IGNORA_ENF_DECLA_ICMS_ST
    };
    using Escreve = std::function<void(const QString &, const QVariantList &)>;

    explicit BlocoCSped(Contexto ctx) : ctx_(std::move(ctx)) {}
    // The branch's state is known once 0000 has read the branch.
    void defineUfFilial(const QString &uf) { ctx_.ufFilial = uf; }
    void defineIgnoraEnfDecla(const QString &ignora) { ctx_.ignoraEnfDecla = ignora; }
    // HAB_CREDITO_ICMS_SN of the company; `formaReduzida`: layout 14 with ENV_C197_RJ "S".
    void defineCreditoSimples(const QString &habilitado, bool formaReduzida)
    {
        habCreditoSimples_ = habilitado.trimmed();
        c197Reduzido_ = formaReduzida;
    }

    // Reads the items of the documents (in batches) and notes what block 0 must list.
    // `documentos` are the rows of SP_ERP_CONSPER_NFC100 for the period.
    void carrega(const db::RowSet &documentos);
    // With "C176" checked, the ICMS-ST refunds of the own invoices' items (after carrega).
    void carregaRessarcimentos();

    const std::set<QString> &participantes() const { return participantes_; }
    const std::set<QString> &itens() const { return itens_; }
    const std::set<QString> &unidades() const { return unidades_; }
    QString descricaoItem(const QString &item) const;
    QString unidadeItem(const QString &item) const;

    // C001 … C990's body (opener and closer are the caller's). True when anything was written.
    bool escreve(const Escreve &registro, jobs::JobControl &ctl);

private:
    bool escreveItens(qsizetype documento) const;
    QVariantList registroC176(qsizetype documento, const QString &item) const;
    void registroC100(const Escreve &registro, qsizetype i);
    void registrosC190(const Escreve &registro, qsizetype i, const QList<QVariantList> &itens);
    bool registrosC195(const Escreve &registro, qsizetype i);
    void registrosC197Simples(const Escreve &registro, qsizetype i,
                              const QList<QVariantList> &itens) const;

    Contexto ctx_;
    db::RowSet documentos_;
    db::RowSet colunasItens_; // columns only
    QHash<qlonglong, QList<QVariantList>> itensDoDocumento_;
    db::RowSet ressarcimentos_;                 // the refund rows, first one per key first
    QHash<QString, qsizetype> ressarcimentoDe_; // "invoice|item" → its first refund row
    QString habCreditoSimples_;
    bool c197Reduzido_ = false;
    std::set<QString> participantes_, itens_, unidades_;
    std::map<QString, QString> descricoes_, unidadesDoItem_;
};

} // namespace tarvo::taxbooks::efd
