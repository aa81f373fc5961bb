#pragma once

// Block C of the SPED Fiscal (EFD ICMS/IPI) file, layouts 13 and 14: the invoices of the
// processed work tables NF_C100 / NF_C170 with their items (C100, C101, C105, C170, C176) and the
// analytical and observation records grouped from those items (C190, C191, C195). The items of
// the period are read in batches once, never per document; block 0 asks this class which
// participants, items and units the block names, so that it lists exactly those.

#include "framework/db/row_set.h"

#include <QDate>
#include <QHash>
#include <QList>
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

    // The period's documents of a page of keys, as SP_ERP_CONSPER_NFC100 gives them.
    using LeDocumentos = std::function<db::RowSet(const QVariantList &chaves)>;
    // Goes through the documents `chaves` name (the period's, in file order) a page at a time
    // with their items, noting what block 0 must list (only the entries' amounts of 0460
    // without `detalha`); escreve reads them again the same way, so that no more than a page
    // is ever held.
    void carrega(const QList<qint64> &chaves, LeDocumentos le, bool detalha = true);
    // With "C176" checked, the ICMS-ST refunds of the own invoices' items (after carrega).
    void carregaRessarcimentos();
    // The largest IPI, ST, ST base and Simples Nacional ICMS of an entry (0460's observations).
    struct MaioresEntrada {
        double vlIpi = 0;
        double vlSt = 0;
        double bcSt = 0;
        double vlIcms = 0;
    };
    const MaioresEntrada &maioresEntrada() const { return maioresEntrada_; }
    bool temDocumentos() const { return !chaves_.isEmpty(); }

    const std::set<QString> &participantes() const { return participantes_; }
    const std::set<QString> &itens() const { return itens_; }
    const std::set<QString> &unidades() const { return unidades_; }
    QString descricaoItem(const QString &item) const;
    QString unidadeItem(const QString &item) const;

    // C001 … C990's body (opener and closer are the caller's). True when anything was written.
    bool escreve(const Escreve &registro, jobs::JobControl &ctl);

private:
    template <typename F> void paraCadaPagina(bool comItens, F &&f);
    void carregaItensDaPagina();
    void notaPagina();
    void notaMaioresEntrada();
    void ressarcimentosDaPagina();
    bool escreveItens(qsizetype documento) const;
    QVariantList registroC176(qsizetype documento, const QString &item) const;
    void registroC100(const Escreve &registro, qsizetype i);
    void registrosC190(const Escreve &registro, qsizetype i, const QList<QVariantList> &itens);
    bool registrosC195(const Escreve &registro, qsizetype i);
    void registrosC197Simples(const Escreve &registro, qsizetype i,
                              const QList<QVariantList> &itens) const;

    Contexto ctx_;
    QList<qint64> chaves_;
    LeDocumentos le_;
    MaioresEntrada maioresEntrada_;
    db::RowSet documentos_; // the page's documents
    db::RowSet colunasItens_; // columns only
    QHash<qlonglong, QList<QVariantList>> itensDoDocumento_; // the page's
    db::RowSet ressarcimentos_;                 // the refund rows, first one per key first
    QHash<QString, qsizetype> ressarcimentoDe_; // "invoice|item" → its first refund row
    QString habCreditoSimples_;
    bool c197Reduzido_ = false;
    std::set<QString> participantes_, itens_, unidades_;
    std::map<QString, QString> descricoes_, unidadesDoItem_;
};

} // namespace tarvo::taxbooks::efd
