#include "logistics/composicao_romaneio.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/counters.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "logistics/documentos_composicao.h"
#include "logistics/rotinas_romaneio.h"
#include "framework/db/row_lock.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The lock two workstations take before reading the largest load number.
const QString contadorRomaneio = u"LG_ROMANEIO.ROMID"_s;

QString colunasSelect()
{
    return u"ROMID, COD_EMP, "_s + ColunasComposicao().join(u", "_s);
}

Romaneio romaneioDaLinha(const QSqlQuery &q)
{
    Romaneio r;
    r.set(u"ROMID"_s, q.value(0));
    r.set(u"COD_EMP"_s, q.value(1));
    const QStringList &colunas = ColunasComposicao();
    for (int i = 0; i < colunas.size(); ++i) {
        // PostgreSQL hands a null number back as a zero of its type.
        QVariant v = q.isNull(i + 2) ? QVariant() : q.value(i + 2);
        if (v.metaType().id() == QMetaType::QString)
            v = v.toString().trimmed();
        r.set(colunas[i], v);
    }
    return r;
}

QVariant valorColuna(const Romaneio &r, const QString &coluna)
{
    const QVariant v = r.valor(coluna);
    if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant();
    return v;
}

void insereCabecalho(db::Database &db, const Romaneio &r)
{
    const QStringList &colunas = ColunasComposicao();
    QStringList marcas(colunas.size() + 2, u"?"_s);
    QVariantList params{r.romId(), r.codEmp()};
    for (const QString &c : colunas)
        params << valorColuna(r, c);
    db.exec(u"INSERT INTO LG_ROMANEIO ("_s + colunasSelect() + u") VALUES ("_s +
                marcas.join(u", "_s) + u")"_s,
            params);
}

// The MDF-e's own columns (its situation, number, series, key and protocols), written by the
// MDF-e queue and services alone; the window edits only the issuing branch MDFE_DIV.
bool colunaDoMDFe(const QString &coluna)
{
    return coluna.startsWith(u"MDFE_"_s) && coluna != u"MDFE_DIV"_s;
}

// Written only while the load is open or in progress; false when no row changed. The MDF-e's
// columns are left as stored: a number or key given while the window was open stays the load's.
bool atualizaCabecalho(db::Database &db, const Romaneio &r)
{
    QStringList sets;
    QVariantList params;
    for (const QString &c : ColunasComposicao()) {
        if (colunaDoMDFe(c))
            continue;
        sets << c + u" = ?"_s;
        params << valorColuna(r, c);
    }
    params << r.codEmp() << r.romId();
    QSqlQuery q = db.exec(u"UPDATE LG_ROMANEIO SET "_s + sets.join(u", "_s) +
                              u" WHERE COD_EMP = ? AND ROMID = ? AND SITUACAO IN ('0', '1')"_s,
                          params);
    return q.numRowsAffected() > 0;
}

void gravaDadosCTE(db::Database &db, int company, int romId, const QList<CteRomaneio> &ctes)
{
    db.exec(u"DELETE FROM LG_ROMANEIO_CTE WHERE COD_EMP = ? AND ROMID = ?"_s, {company, romId});
    for (const CteRomaneio &c : ctes)
        db.exec(u"INSERT INTO LG_ROMANEIO_CTE (COD_EMP, ROMID, CTE_ID, CHAVE_ACESSO_CTE,"
                " SEG_COD_BARRAS, CIDADE) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {company, romId, c.cteId, c.chave,
                 c.segCodBarras.isEmpty() ? QVariant() : QVariant(c.segCodBarras),
                 c.cidade > 0 ? QVariant(c.cidade) : QVariant()});
}

void gravaDadosPercurso(db::Database &db, int company, int romId, const QList<UfPercurso> &ufs)
{
    db.exec(u"DELETE FROM LG_ROMANEIO_UFPERCURSO WHERE COD_EMP = ? AND ROMID = ?"_s,
            {company, romId});
    for (const UfPercurso &u : ufs)
        db.exec(u"INSERT INTO LG_ROMANEIO_UFPERCURSO (COD_EMP, ROMID, UF_ID, UF_PERCURSO)"
                " VALUES (?, ?, ?, ?)"_s,
                {company, romId, u.ufId, u.uf});
}

struct SituacaoRomaneio {
    bool existe = false;
    QString situacao;
    int mdfe = 0;
};

SituacaoRomaneio travaCabecalho(db::Database &db, int company, int romId)
{
    SituacaoRomaneio s;
    // By the load's number: never analysed, the company alone would walk its loads by date.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT SITUACAO, MDFE_SITUACAO FROM LG_ROMANEIO WHERE "_s +
                                   db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                   u" = ? AND ROMID = ?"_s,
                               {company, romId});
    if (q.next()) {
        s.existe = true;
        s.situacao = q.value(0).toString().trimmed();
        s.mdfe = q.value(1).toInt();
    }
    return s;
}

// A catalogue never analysed (typed in by hand, restored, imported) is taken by PostgreSQL for a
// few rows, and the load's products named by their keys are read whole: its statistics first,
// outside a transaction (ANALYZE would hold the table's lock to its end). Plans without them are
// slower, not wrong: a failure is only logged.
void estatisticasDoCatalogo(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"CE_PRODUTOS"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do catálogo não atualizadas: %s", qUtf8Printable(errorMessage(e)));
    }
}

} // namespace

void CalcPesoLiqPesoBruto(db::Database &db, Romaneio &r)
{
    estatisticasDoCatalogo(db);
    const SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result pesos =
        SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID(db, r.romId());
    const double liquido = pesos.PPESOLIQUIDO;
    const double bruto = pesos.PPESOBRUTO;
    r.set(u"PESLIQ"_s, liquido > 0 ? ArredondaValor(liquido, 2) : 0.0);
    r.set(u"PESBRU"_s, bruto > 0 ? ArredondaValor(bruto, 2) : 0.0);
}

namespace {

QString parametroEmpresa(db::Database &db, int company, const QString &coluna)
{
    return db.scalar(u"SELECT "_s + coluna + u" FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
        .toString()
        .trimmed();
}

} // namespace

const QStringList &ColunasComposicao()
{
    static const QStringList colunas{u"DATA"_s,
                                     u"COD_VEI"_s,
                                     u"COD_MOT"_s,
                                     u"AJUDANTE"_s,
                                     u"CONFERENTE"_s,
                                     u"ITNCOD"_s,
                                     u"DATHORSAI"_s,
                                     u"KMINI"_s,
                                     u"QTDENGSAI"_s,
                                     u"PESBRU"_s,
                                     u"PESLIQ"_s,
                                     u"OBSSAI"_s,
                                     u"SITUACAO"_s,
                                     u"QTDENT"_s,
                                     u"USUARIO"_s,
                                     u"USUA_INCALT"_s,
                                     u"DT_INCALT"_s,
                                     u"MDFE_DIV"_s,
                                     u"MDFE_SITUACAO"_s,
                                     u"MDFE_NUM"_s,
                                     u"MDFE_SERIE"_s,
                                     u"MDFE_CHAVEACESSO"_s,
                                     u"MDFE_PROTOCOLO"_s,
                                     u"MDFE_DATA_PROTOCOLO"_s,
                                     u"MDFE_USUARIO_REGISTRO"_s,
                                     u"MDFE_PROTOCOLO_ENCERRAMENTO"_s,
                                     u"MDFE_DATA_ENCERRAMENTO"_s,
                                     u"MDFE_USUARIO_ENCERRAMENTO"_s,
                                     u"MDFE_PROTOCOLO_CANCEL"_s,
                                     u"MDFE_DATAHORA_PROTOCOLO_CANCEL"_s,
                                     u"MDFE_USUARIO_CANCEL"_s,
                                     u"CIOT"_s,
                                     u"CNPJCPF_CIOT"_s,
                                     u"INF_ADICIONAIS"_s,
                                     u"INF_COMPLEMENTARES"_s,
                                     u"UTILIZA_VALEPEDAGIO"_s,
                                     u"NUM_COMPRA_VALEPEDAGIO"_s,
                                     u"CNPJ_FORN_VALEPEDAGIO"_s,
                                     u"CNPJ_PAGADOR_VALEPEDAGIO"_s,
                                     u"VR_VALE_PED"_s,
                                     u"RESP_SEG"_s,
                                     u"DOC_RESP_SEG"_s,
                                     u"NOME_SEG"_s,
                                     u"CNPJ_SEG"_s,
                                     u"APOLICE_SEG"_s,
                                     u"AVERBACAO_SEG"_s,
                                     u"TIPO_TRANSP"_s,
                                     u"VR_TOTAL_CARGA"_s,
                                     u"PRODPRED_DESCPROD"_s,
                                     u"PRODPRED_CODEAN"_s,
                                     u"PRODPRED_NCM"_s,
                                     u"PRODPRED_TIPOCARGA"_s,
                                     u"PEND_SINCRONIZACAO"_s,
                                     u"SINCRONIZADO"_s};
    return colunas;
}

int MaxCodComposicao(db::Database &db)
{
    const int maior = db.scalar(u"SELECT MAX(ROMID) FROM LG_ROMANEIO"_s).toInt();
    return maior < 1 ? 1 : maior + 1;
}

std::optional<Romaneio> LeRomaneio(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT "_s + colunasSelect() + u" FROM LG_ROMANEIO WHERE "_s +
                              db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND ROMID = ?"_s,
                          {company, romId});
    if (!q.next())
        return std::nullopt;
    Romaneio r = romaneioDaLinha(q);
    for (const QString &c : {u"DATA"_s, u"DATHORSAI"_s, u"DT_INCALT"_s, u"MDFE_DATA_PROTOCOLO"_s,
                             u"MDFE_DATA_ENCERRAMENTO"_s, u"MDFE_DATAHORA_PROTOCOLO_CANCEL"_s})
        if (!r.valor(c).isNull())
            r.set(c, db::toDateTime(r.valor(c)));
    return r;
}

QList<CteRomaneio> CarregaDadosCTE(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT C.CTE_ID, C.CHAVE_ACESSO_CTE, C.SEG_COD_BARRAS, C.CIDADE,"
                          " T.DESCRICAO FROM LG_ROMANEIO_CTE C LEFT JOIN TCIDADES T ON"
                          " T.COD_EMP = C.COD_EMP AND T.COD_CID = C.CIDADE"
                          " WHERE C.COD_EMP = ? AND C.ROMID = ? ORDER BY C.CTE_ID"_s,
                          {company, romId});
    QList<CteRomaneio> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                    q.value(2).toString().trimmed(), q.value(3).toInt(),
                    q.value(4).toString().trimmed()});
    return out;
}

QList<UfPercurso> CarregaDadosPercurso(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT UF_ID, UF_PERCURSO FROM LG_ROMANEIO_UFPERCURSO"
                          " WHERE COD_EMP = ? AND ROMID = ? ORDER BY UF_ID"_s,
                          {company, romId});
    QList<UfPercurso> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

Recusa ConsistirDadosComposicao(const Romaneio &r)
{
    const auto vazio = [&r](const char16_t *c) {
        const QVariant v = r.valor(QString::fromUtf16(c));
        return v.isNull() || v.toString().trimmed().isEmpty();
    };
    if (vazio(u"COD_VEI"))
        return {u"Informe o Veículo"_s, u"COD_VEI"_s};
    if (vazio(u"COD_MOT"))
        return {u"Informe o Motorista"_s, u"COD_MOT"_s};
    if (vazio(u"CONFERENTE"))
        return {u"Informe o Conferente"_s, u"CONFERENTE"_s};
    if (vazio(u"ITNCOD"))
        return {u"Informe o Código do Itinerario"_s, u"ITNCOD"_s};
    if (vazio(u"DATHORSAI"))
        return {u"Informe a Data e Hora da Saída"_s, u"DATHORSAI"_s};
    if (vazio(u"KMINI"))
        return {u"Informe a Kilometragem de saída"_s, u"KMINI"_s};
    return {};
}

QString MotivoSemAlteracao(const QString &situacao, int mdfeSituacao)
{
    const QString s = situacao.trimmed();
    if (s == u"2"_s)
        return u"Não é permitido alterar este Romaneio\rPorque o Romaneio já foi Conferido"_s;
    if (s == u"3"_s)
        return u"Romaneio baixado pelo processo automático, alteração não permitida."_s;
    if (mdfeSituacao == 6 || mdfeSituacao == 7 || mdfeSituacao == 9)
        return u"Romaneio vinculado a um MDFe já autorizado no SEFAZ, alteração não permitida!"_s;
    if (mdfeSituacao == 8)
        return u"Romaneio vinculado a um MDFe já encerrado no SEFAZ, alteração não permitida!"_s;
    if (mdfeSituacao == 11)
        return u"Romaneio vinculado a um MDFe cancelado no SEFAZ, alteração não permitida!"_s;
    return {};
}

QString VerificaAlteracao(db::Database &db, int company, int romId)
{
    db::Transaction tx(db);
    const SituacaoRomaneio s = travaCabecalho(db, company, romId);
    tx.commit();
    return s.existe ? MotivoSemAlteracao(s.situacao, s.mdfe) : QString();
}

QString MotivoSemExclusao(const QString &situacao)
{
    const QString s = situacao.trimmed();
    if (s == u"2"_s)
        return u"Não é permitido excluir este Romaneio.\rPorque o Romaneio já foi Conferido"_s;
    if (s == u"3"_s)
        return u"Romaneio baixado pelo processo automático, exclusão não permitida."_s;
    return {};
}

QString DescricaoSituacaoMDFe(const QVariant &situacao)
{
    static const QStringList textos{u"Não Gerado"_s,
                                    u"A Gerar"_s,
                                    u"Pendente de Geração"_s,
                                    u"XML Gerado"_s,
                                    u"Assinado/Validado/Enviado ao SEFAZ"_s,
                                    u"Em Processo SEFAZ"_s,
                                    u"Autorizado"_s,
                                    u"A Encerrar"_s,
                                    u"Encerrado"_s,
                                    u"Encerramento rejeitado"_s,
                                    u"Rejeitado SEFAZ"_s,
                                    u"Cancelado"_s};
    bool ok = false;
    const int i = situacao.toInt(&ok);
    return ok && i >= 0 && i < textos.size() ? textos[i] : QString();
}

int GravaCabecalhoNovo(db::Database &db, Romaneio &r)
{
    db::Transaction tx(db);
    // The largest number plus one, under a lock every workstation takes first: a deleted
    // highest load gives its number back, and two new loads never share one.
    db::lockCounter(db, contadorRomaneio);
    const int numero = MaxCodComposicao(db);
    r.set(u"ROMID"_s, numero);
    if (r.texto(u"PEND_SINCRONIZACAO"_s).isEmpty())
        r.set(u"PEND_SINCRONIZACAO"_s, u"N"_s);
    if (r.texto(u"SINCRONIZADO"_s).isEmpty())
        r.set(u"SINCRONIZADO"_s, u"A"_s);
    if (r.texto(u"SITUACAO"_s).isEmpty())
        r.set(u"SITUACAO"_s, u"0"_s);
    if (r.valor(u"MDFE_SITUACAO"_s).isNull())
        r.set(u"MDFE_SITUACAO"_s, 0);
    insereCabecalho(db, r);
    tx.commit();
    return numero;
}

Recusa ConsistirEngradados(db::Database &db, const Romaneio &r)
{
    if (parametroEmpresa(db, r.codEmp(), u"ROM_QTD_ENG"_s) == u"S"_s &&
        r.valor(u"QTDENGSAI"_s).toString().trimmed().isEmpty())
        return {u"Informe a quantidade de Engradados"_s, u"QTDENGSAI"_s};
    return {};
}

Recusa SalvaComposicao(db::Database &db, ComposicaoRomaneio &c, const OpcoesGravacao &o)
{
    Romaneio r = c.cabecalho;
    const int company = r.codEmp();
    estatisticasDoCatalogo(db); // the save weighs the load in its transaction
    db::Transaction tx(db);
    SituacaoRomaneio s;
    if (r.romId() > 0)
        s = travaCabecalho(db, company, r.romId());
    if (s.existe) {
        QString motivo = MotivoSemAlteracao(s.situacao, s.mdfe);
        if (motivo.isEmpty() && s.situacao != u"0"_s && s.situacao != u"1"_s)
            motivo = u"Romaneio em situação que não permite alteração."_s;
        if (!motivo.isEmpty())
            return {motivo, QString()};
    }
    const int itens = s.existe ? QuantidadeItensComposicao(db, company, r.romId()) : 0;
    if (itens == 0 && c.ctes.isEmpty())
        return {u"Adicione ao menos um item ou CTe na Composição!"_s, u"ITENS"_s};
    if (o.novo)
        r.set(u"USUARIO"_s, o.usuario);
    else
        r.set(u"USUA_INCALT"_s, o.usuario);
    r.set(u"DT_INCALT"_s, o.agora);
    r.set(u"SITUACAO"_s, o.impressao ? u"1"_s : u"0"_s);
    if (!s.existe) {
        r.set(u"QTDENT"_s, 0);
        GravaCabecalhoNovo(db, r);
    } else {
        if (itens > 0)
            CalcPesoLiqPesoBruto(db, r);
        r.set(u"QTDENT"_s, QtdEntrega(db, company, r.romId()));
        if (r.texto(u"PEND_SINCRONIZACAO"_s).isEmpty())
            r.set(u"PEND_SINCRONIZACAO"_s, u"N"_s);
        if (r.texto(u"SINCRONIZADO"_s).isEmpty())
            r.set(u"SINCRONIZADO"_s, u"A"_s);
        if (!atualizaCabecalho(db, r))
            throw Error(u"O romaneio não foi gravado."_s);
    }
    if (parametroEmpresa(db, company, u"ATUITICLI"_s) == u"S"_s)
        AtualizarItnCli(db, company, r.romId(), r.valor(u"ITNCOD"_s));
    try {
        gravaDadosCTE(db, company, r.romId(), c.ctes);
    } catch (const Error &e) {
        // The whole save goes back with its CT-e rows.
        throw Error(u"ERRO ao gravar dados dos CTes!\rMsg.Original: "_s + e.message());
    }
    gravaDadosPercurso(db, company, r.romId(), c.percurso);
    tx.commit();
    c.cabecalho = r;
    return {};
}

Recusa ExcluiComposicao(db::Database &db, int company, int romId)
{
    db::Transaction tx(db);
    const SituacaoRomaneio s = travaCabecalho(db, company, romId);
    if (!s.existe)
        return {};
    if (const QString motivo = MotivoSemExclusao(s.situacao); !motivo.isEmpty())
        return {motivo, QString()};
    for (const char16_t *tabela : {u"LG_RECEBIMENTO_ITENSROMA", u"LG_ROMANEIO_ITENS",
                                   u"LG_ROMANEIO_CTE", u"LG_ROMANEIO_UFPERCURSO"})
        db.exec(u"DELETE FROM "_s + QString::fromUtf16(tabela) +
                    u" WHERE COD_EMP = ? AND ROMID = ?"_s,
                {company, romId});
    db.exec(u"DELETE FROM LG_ROMANEIO WHERE "_s + db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                u" = ? AND ROMID = ?"_s,
            {company, romId});
    tx.commit();
    return {};
}

void CancelaComposicao(db::Database &db, int company, int romId, bool novo, bool cabecalhoGravado,
                       int ultimaSeqGravada)
{
    if (romId <= 0)
        return;
    db::Transaction tx(db);
    if (novo) {
        db.exec(u"DELETE FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"_s,
                {company, romId});
        if (cabecalhoGravado)
            db.exec(u"DELETE FROM LG_ROMANEIO WHERE COD_EMP = ? AND ROMID = ?"
                    " AND SITUACAO IN ('0', '1')"_s,
                    {company, romId});
    } else if (ultimaSeqGravada > 0) {
        db.exec(u"DELETE FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ? AND SEQ > ?"_s,
                {company, romId, ultimaSeqGravada});
    }
    tx.commit();
}

int QuantidadeItensComposicao(db::Database &db, int company, int romId)
{
    return db
        .scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"_s,
                {company, romId})
        .toInt();
}

int QtdEntrega(db::Database &db, int company, int romId)
{
    return ClientesDaComposicao(db, company, romId);
}

void AtualizarItnCli(db::Database &db, int company, int romId, const QVariant &itnCod)
{
    // The load's orders, their customers, then each customer by its key: statements of one table
    // each, since a join of them is planned, on a database never analysed, as the company's rows
    // read again for each row of the other.
    QSqlQuery itens = db.exec(u"SELECT COD_PED, COD_FIL FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ?"
                              " AND ROMID = ? AND TIPO_DOCTO = 'PD'"_s,
                              {company, romId});
    QSet<QPair<int, int>> pedidos; // order, branch
    QList<int> codigos;
    while (itens.next()) {
        pedidos.insert({itens.value(0).toInt(), itens.value(1).toInt()});
        codigos << itens.value(0).toInt();
    }
    QSet<int> clientes;
    db::forEachCompanyKeySlice(db, u"COD_EMP"_s, company, u"COD_PED"_s, codigos,
                               [&](const db::CompanyKeys &k) {
                                   QSqlQuery q = db.exec(
                                       u"SELECT COD_PED, COD_DIV, COD_CLI FROM PV_PEDIDO WHERE "_s +
                                           k.condition,
                                       k.values);
                                   while (q.next())
                                       if (!q.value(2).isNull() && !q.value(1).isNull() &&
                                           pedidos.contains(
                                               {q.value(0).toInt(), q.value(1).toInt()}))
                                           clientes.insert(q.value(2).toInt());
                               });
    QList<int> porCodigo(clientes.begin(), clientes.end());
    std::sort(porCodigo.begin(), porCodigo.end());
    // Each customer by its whole key (customerByKey, through the code's index): a load
    // delivers to a few dozen.
    for (const int cliente : std::as_const(porCodigo))
        db.exec(u"UPDATE TCLIENTES SET ITNCOD = ? WHERE "_s + db::customerByKey(db),
                {itnCod, company, cliente});
}

QString ConsultaItinerario(db::Database &db, int company, const QVariant &itnCod)
{
    if (itnCod.isNull() || itnCod.toString().trimmed().isEmpty())
        return {};
    return db
        .scalar(u"SELECT ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? AND ITNCOD = ?"_s,
                {company, itnCod.toInt()})
        .toString()
        .trimmed();
}

} // namespace tarvo::logistics
