#include "invoicing/leis_fiscais_register.h"

#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

const TabelaRegistro &TabelaLeisFiscais()
{
    static const TabelaRegistro tabela{
        u"NF_LEIS_FISCAIS"_s,
        {u"COD_EMP"_s, u"COD_LEI"_s},
        {u"COD_EMP"_s, u"COD_LEI"_s, u"COD_DIV"_s, u"DECRETO"_s, u"OBSERVACAO"_s, u"ATIVO"_s,
         u"USUARIO_CAD"_s, u"DATAHORA_CAD"_s, u"USUARIO_ALT"_s, u"DATAHORA_ALT"_s}};
    return tabela;
}

const TabelaRegistro &TabelaIncentivoFiscal()
{
    static const TabelaRegistro tabela{
        u"NF_INCENTIVO_FISCAL_PROD"_s,
        {u"COD_EMP"_s, u"COD_DIV"_s, u"COD_PROD"_s, u"COD_TRAT_FISC"_s},
        {u"COD_EMP"_s, u"COD_DIV"_s, u"COD_PROD"_s, u"COD_TRAT_FISC"_s, u"ATIVO"_s,
         u"PERC_INCENT_BC_ICMS"_s, u"PERC_DESP_ACESSOR"_s, u"COD_LEI"_s, u"COD_FISCAL"_s,
         u"ALIQ_ICMS"_s, u"RED_BC_ICMS"_s, u"ALIQ_ICMS_ST"_s, u"RED_BC_ICMS_ST"_s,
         u"ALIQ_MVA"_s}};
    return tabela;
}

RecusaRegistro ValidaLeiFiscal(db::Database &db, int company, const QVariantMap &linha)
{
    const QString decreto = linha.value(u"DECRETO"_s).toString().trimmed();
    if (decreto.isEmpty())
        return {u"Informe o decreto!"_s, u"DECRETO"_s, {}};
    const QVariant outro =
        db.scalar(u"SELECT COD_LEI FROM NF_LEIS_FISCAIS WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND DECRETO = ? AND COD_LEI <> ? LIMIT 1"_s,
                  {company, linha.value(u"COD_DIV"_s).toInt(), decreto,
                   linha.value(u"COD_LEI"_s).toInt()});
    if (!outro.isNull())
        return {u"Decreto já existe para a filial selecionada!"_s, u"COD_DIV"_s, {}};
    return {};
}

int GravaLeiFiscal(db::Database &db, int company, QVariantMap linha, const QString &user)
{
    linha[u"COD_EMP"_s] = company;
    linha[u"DECRETO"_s] = linha.value(u"DECRETO"_s).toString().trimmed();
    const bool novo = linha.value(u"COD_LEI"_s).toInt() <= 0;
    QVariantMap antes;
    db::Transaction tx(db);
    // Checked inside the transaction; the unique index stops a desk that saved meanwhile.
    const RecusaRegistro recusa = ValidaLeiFiscal(db, company, linha);
    if (!recusa.vazia())
        throw Error(recusa.mensagem);
    const QDateTime agora = db.serverDateTime();
    if (novo) {
        linha[u"COD_LEI"_s] = app::ProximoCodigo(db, u"COD_LEI"_s, TabelaLeisFiscais().nome);
        linha[u"USUARIO_CAD"_s] = user;
        linha[u"DATAHORA_CAD"_s] = agora;
        insereRegistro(db, TabelaLeisFiscais(), linha);
    } else {
        antes = leRegistro(db, TabelaLeisFiscais(), linha);
        linha[u"USUARIO_ALT"_s] = user;
        linha[u"DATAHORA_ALT"_s] = agora;
        atualizaRegistro(db, TabelaLeisFiscais(), linha);
    }
    tx.commit();
    const QVariantMap depois = leRegistro(db, TabelaLeisFiscais(), linha);
    app::GravaLogTabela(db, u"UF_frmLeisFiscais"_s, TabelaLeisFiscais().nome, user, u"SALVAR"_s,
                        agora, novo ? QString() : imagemRegistro(TabelaLeisFiscais(), depois, antes),
                        imagemRegistro(TabelaLeisFiscais(), depois));
    return linha.value(u"COD_LEI"_s).toInt();
}

QString RecusaExclusaoLeiFiscal(db::Database &db, int company, int code)
{
    const QVariant cliente = db.scalar(
        u"SELECT 1 FROM TCLIENTES_LEIS WHERE COD_EMP = ? AND COD_LEI = ? LIMIT 1"_s,
        {company, code});
    return cliente.isNull() ? QString()
                            : u"Não é possível efetuar a exclusão da lei pois a mesma está "
                              "vinculada a um ou mais clientes!"_s;
}

void ExcluiLeiFiscal(db::Database &db, int company, int code, const QString &user)
{
    const QString recusa = RecusaExclusaoLeiFiscal(db, company, code);
    if (!recusa.isEmpty())
        throw Error(recusa);
    const QVariantMap antes =
        leRegistro(db, TabelaLeisFiscais(), {{u"COD_EMP"_s, company}, {u"COD_LEI"_s, code}});
    db.exec(u"DELETE FROM NF_LEIS_FISCAIS WHERE COD_EMP = ? AND COD_LEI = ?"_s, {company, code});
    app::GravaLogTabela(db, u"UF_frmLeisFiscais"_s, TabelaLeisFiscais().nome, user,
                        u"EXCLUIR"_s, db.serverDateTime(), QString(),
                        imagemRegistro(TabelaLeisFiscais(), antes));
}

RecusaRegistro ValidaIncentivoFiscal(db::Database &db, int company, const QVariantMap &linha,
                                     const QVariantMap &antes)
{
    const auto vazio = [&linha](const QString &c) { return linha.value(c).toInt() <= 0; };
    if (vazio(u"COD_DIV"_s))
        return {u"Informe a Filial."_s, u"COD_DIV"_s, {}};
    if (vazio(u"COD_PROD"_s))
        return {u"Informe o Produto."_s, u"COD_PROD"_s, {}};
    if (vazio(u"COD_TRAT_FISC"_s))
        return {u"Informe o Tratamento Fiscal."_s, u"COD_TRAT_FISC"_s, {}};
    if (linha.value(u"PERC_INCENT_BC_ICMS"_s).toDouble() < 0)
        return {u"Percentual de incentivo da base de cálculo do ICMS deve ser maior ou igual a "
                "zero."_s,
                u"PERC_INCENT_BC_ICMS"_s,
                {}};
    if (linha.value(u"PERC_DESP_ACESSOR"_s).toDouble() < 0)
        return {u"Percentual de incentivo das despesas acessórias deve ser maior ou igual a "
                "zero."_s,
                u"PERC_DESP_ACESSOR"_s,
                {}};
    bool mudouChave = antes.isEmpty();
    for (const char16_t *c : {u"COD_DIV", u"COD_PROD", u"COD_TRAT_FISC"})
        if (!antes.isEmpty() &&
            antes.value(QString::fromUtf16(c)).toInt() != linha.value(QString::fromUtf16(c)).toInt())
            mudouChave = true;
    if (mudouChave &&
        !db.scalar(u"SELECT 1 FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = ? AND COD_DIV = ?"
                   " AND COD_PROD = ? AND COD_TRAT_FISC = ? LIMIT 1"_s,
                   {company, linha.value(u"COD_DIV"_s).toInt(), linha.value(u"COD_PROD"_s).toInt(),
                    linha.value(u"COD_TRAT_FISC"_s).toInt()})
             .isNull())
        return {u"Já existe cadastro para esse produto, filial e tratamento fiscal!"_s,
                u"COD_PROD"_s,
                {}};
    return {};
}

void GravaIncentivoFiscal(db::Database &db, int company, QVariantMap linha,
                          const QVariantMap &antes, const QString &user)
{
    linha[u"COD_EMP"_s] = company;
    for (const char16_t *c : {u"PERC_INCENT_BC_ICMS", u"PERC_DESP_ACESSOR"})
        if (linha.value(QString::fromUtf16(c)).isNull())
            linha[QString::fromUtf16(c)] = 0.0;
    db::Transaction tx(db);
    const RecusaRegistro recusa = ValidaIncentivoFiscal(db, company, linha, antes);
    if (!recusa.vazia())
        throw Error(recusa.mensagem);
    if (antes.isEmpty()) {
        insereRegistro(db, TabelaIncentivoFiscal(), linha);
    } else {
        // The key may change: the stored row goes and the new one takes its place.
        QVariantMap chave = antes;
        chave[u"COD_EMP"_s] = company;
        db.exec(u"DELETE FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = ? AND COD_DIV = ?"
                " AND COD_PROD = ? AND COD_TRAT_FISC = ?"_s,
                {company, chave.value(u"COD_DIV"_s), chave.value(u"COD_PROD"_s),
                 chave.value(u"COD_TRAT_FISC"_s)});
        insereRegistro(db, TabelaIncentivoFiscal(), linha);
    }
    tx.commit();
    if (!antes.isEmpty())
        app::GravaLogTabela(db, u"UF_frmIncentivoFiscal"_s, TabelaIncentivoFiscal().nome, user,
                            u"SALVAR"_s, db.serverDateTime(),
                            imagemRegistro(TabelaIncentivoFiscal(), linha, antes),
                            imagemRegistro(TabelaIncentivoFiscal(), linha));
}

void ExcluiIncentivoFiscal(db::Database &db, int company, const QVariantMap &linha,
                           const QString &user)
{
    db.exec(u"DELETE FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = ? AND COD_DIV = ?"
            " AND COD_PROD = ? AND COD_TRAT_FISC = ?"_s,
            {company, linha.value(u"COD_DIV"_s), linha.value(u"COD_PROD"_s),
             linha.value(u"COD_TRAT_FISC"_s)});
    app::GravaLogTabela(db, u"UF_frmIncentivoFiscal"_s, TabelaIncentivoFiscal().nome, user,
                        u"EXCLUIR"_s, db.serverDateTime(), QString(),
                        imagemRegistro(TabelaIncentivoFiscal(), linha));
}

} // namespace tarvo::invoicing
