#include "invoicing/cfg_nfp_register.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Every column of the table, read once from the table itself.
TabelaRegistro tabelaCfg(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT * FROM NF_CFG_P WHERE 1 = 0"_s);
    TabelaRegistro t{u"NF_CFG_P"_s, {u"COD_EMP"_s, u"COD_DIV"_s}, {}};
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        t.colunas << r.fieldName(i).toUpper();
    return t;
}

bool vazio(const QVariantMap &l, const QString &c)
{
    return l.value(c).isNull() || l.value(c).toString().trimmed().isEmpty();
}

} // namespace

QVariantMap LeConfiguracaoNF(db::Database &db, int company, int branch, bool &nova)
{
    const TabelaRegistro t = tabelaCfg(db);
    QVariantMap linha =
        leRegistro(db, t, {{u"COD_EMP"_s, company}, {u"COD_DIV"_s, branch}});
    nova = linha.isEmpty();
    if (nova) {
        linha[u"COD_EMP"_s] = company;
        linha[u"COD_DIV"_s] = branch;
        for (const char16_t *c : {u"MICRO_EMP", u"IMPCOMPACT_CABEC_1", u"IMPCOMPACT_RODAPE"})
            linha[QString::fromUtf16(c)] = u"N"_s;
    }
    if (vazio(linha, u"NF2X"_s))
        linha[u"NF2X"_s] = 0;
    return linha;
}

RecusaRegistro ValidaConfiguracaoNF(const QVariantMap &linha)
{
    if (!vazio(linha, u"C_TELEFONE"_s)) {
        if (vazio(linha, u"TAM_FONE"_s))
            return {u"Tamanho da impressão do campo telefone deve ser preenchido!"_s,
                    u"TAM_FONE"_s, {}};
        if (linha.value(u"TAM_FONE"_s).toInt() <= 0)
            return {u"Tamanho da impressão do campo telefone deve ser maior que zero!"_s,
                    u"TAM_FONE"_s, {}};
    }
    if (linha.value(u"HAB_EMISSAO_SCAN"_s).toString() == u"S"_s) {
        const QString pagina = u"Config. adicionais NF-e"_s;
        if (vazio(linha, u"NF_SCAN"_s))
            return {u"Informe o numerário de NF correspondente ao SCAN!"_s, u"NF_SCAN"_s, pagina};
        if (vazio(linha, u"SERIE_SCAN"_s))
            return {u"Informe a Série de NF correspondente ao SCAN!"_s, u"SERIE_SCAN"_s, pagina};
        if (linha.value(u"JUSTIFICATIVA_SCAN"_s).toString().trimmed().size() <= 14)
            return {u"Informe a justificativa para emissão em SCAN,\ncom ao menos 15 caracteres!"_s,
                    u"JUSTIFICATIVA_SCAN"_s, pagina};
        bool inteiro = false;
        const int serie = linha.value(u"SERIE_SCAN"_s).toString().trimmed().toInt(&inteiro);
        if (!inteiro || serie < 900)
            return {u"Para emissão SCAN utilize apenas Série entre 900 e 999!"_s,
                    u"SERIE_SCAN"_s, pagina};
    }
    const struct {
        const char16_t *campo;
        const char16_t *mensagem;
    } exigidos[] = {
        {u"NF", u"Campo Últ.NF Impressa obrigatório!"},
        {u"TAMANHO", u"Campo Tamanho NF obrigatório!"},
        {u"TOTAL_IT", u"Campo Total Itens obrigatório!"},
        {u"SERIE", u"Campo Série obrigatório!"},
        {u"ESPECIE", u"Campo Espécie obrigatório!"},
        {u"ULT_NSU_DFE", u"Campo Últ.NSU obrigatório!"},
    };
    for (const auto &e : exigidos)
        if (vazio(linha, QString::fromUtf16(e.campo)))
            return {QString::fromUtf16(e.mensagem), QString::fromUtf16(e.campo),
                    QString::fromUtf16(e.campo) == u"ULT_NSU_DFE"_s ? u"DFe"_s : QString()};
    const int itens = linha.value(u"L_ITENS"_s).toInt();
    if (itens > 0 && itens == linha.value(u"L_FATURA"_s).toInt())
        return {u"A linha dos itens não pode ser a mesma linha da fatura!"_s, u"L_ITENS"_s, {}};
    return {};
}

void GravaConfiguracaoNF(db::Database &db, int company, int branch, QVariantMap linha, bool nova,
                         const QString &user, const QVariantMap &lida)
{
    const RecusaRegistro recusa = ValidaConfiguracaoNF(linha);
    if (!recusa.vazia())
        throw Error(recusa.mensagem);
    if (!nova)
        linha = db::withoutCountersAsRead(
            linha, lida, {u"NF"_s, u"NF_SCAN"_s, u"MDFE"_s, u"ULT_NSU_DFE"_s});
    const TabelaRegistro t = tabelaCfg(db);
    linha[u"COD_EMP"_s] = company;
    linha[u"COD_DIV"_s] = branch;
    QVariantMap antes;
    db::Transaction tx(db);
    if (nova) {
        insereRegistro(db, t, linha);
    } else {
        antes = leRegistro(db, t, linha);
        atualizaRegistro(db, t, linha);
    }
    tx.commit();
    const QVariantMap depois = leRegistro(db, t, linha);
    app::GravaLogTabela(db, u"UF_Cfg_Nfp"_s, u"TF_cfg_nfp"_s, user, u"GRAVAR"_s,
                        db.serverDateTime(), nova ? QString() : imagemRegistro(t, depois, antes),
                        imagemRegistro(t, depois));
}

} // namespace tarvo::invoicing
