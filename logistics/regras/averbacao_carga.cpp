#include "logistics/regras/averbacao_carga.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_layout.h"
#include "logistics/regras/nota_do_documento.h"

#include <QSaveFile>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using namespace tarvo::records;

namespace {

const RecordLayout &registroE()
{
    static const RecordLayout layout(
        u"Porto Seguro E"_s, 84,
        {fixed(1, 1, "E"), alpha("CNPJ", 2, 14), alpha("DATA", 16, 10), alpha("PLACA", 26, 20),
         numeric("SEQUENCIA", 46, 10).left().blanks(), fixed(56, 4, "20"),
         fixed(60, 11, "SP      S S"), alpha("CNPJ2", 71, 14)});
    return layout;
}

const RecordLayout &registroA()
{
    static const RecordLayout layout(u"Porto Seguro A"_s, 41,
                                     {fixed(1, 1, "A"), alpha("UF", 2, 4), fixed(6, 4, "1"),
                                      alpha("SERIE", 10, 1).right(), fixed(11, 8, "    282 "),
                                      numeric("NOTA", 19, 10), numeric("REAIS", 29, 10),
                                      fixed(39, 1, ","), numeric("CENTAVOS", 40, 2)});
    return layout;
}

// The loads of the filter as a set of their own, read once before their invoices, so that the
// planner reads them by their dates or numbers: never analysed, it read every load of the company
// through the loads' key. A load's number is unique across companies, so a span of numbers is
// read by the numbers' own index, the company an expression on PostgreSQL: never analysed, it
// took the dates' index for the company. The statement after it names the loads CARGA R.
QString cargasDoFiltro(const db::Database &db, int company, const FiltroAverbacao &f,
                       QVariantList &params)
{
    QString sql = u"WITH CARGA AS MATERIALIZED (SELECT * FROM LG_ROMANEIO L WHERE "_s;
    if (f.porRomaneio) {
        sql += db::columnLeadingNoIndex(db, u"L.COD_EMP"_s) +
               u" = ? AND L.ROMID >= ? AND L.ROMID <= ?"_s;
        params << company << f.romaneioInicial << f.romaneioFinal;
    } else {
        sql += u"L.COD_EMP = ? AND L.DATA >= ? AND L.DATA < ?"_s;
        params << company << QDateTime(f.inicio, QTime(0, 0))
               << QDateTime(f.fim.addDays(1), QTime(0, 0));
    }
    sql += f.averbados
               ? u" AND (L.USUARIO_AVERBACAO IS NOT NULL OR L.DT_HR_AVERBACAO IS NOT NULL)"_s
               : u" AND L.USUARIO_AVERBACAO IS NULL AND L.DT_HR_AVERBACAO IS NULL"_s;
    return sql + u") "_s;
}

// The filter's condition on the loads' documents, after the loads' company.
QString filtroDasNotas(const FiltroAverbacao &f, QVariantList &params)
{
    if (f.filial <= 0)
        return QString();
    params << f.filial;
    return u" AND T.COD_FIL = ?"_s;
}

QString de(const db::Database &db)
{
    const ColunasDocumento documento{u"T.COD_EMP"_s, u"T.COD_FIL"_s, u"T.COD_PED"_s,
                                     u"T.SERIE"_s};
    return u" FROM CARGA R"
           " JOIN LG_ROMANEIO_ITENS T ON T.COD_EMP = R.COD_EMP AND T.ROMID = R.ROMID"
           " AND T.TIPO_DOCTO = 'NF'"
           " JOIN NF_LANC N ON "_s +
           JuncaoNotaDoDocumento(db, u"N"_s, documento) +
           u" LEFT JOIN TDIVISAO D ON D.COD_EMP = N.COD_EMP AND D.COD_DIV = N.COD_DIV"
           // The addressee: the customer, or on payment term 99 the supplier whose code COD_CLI
           // holds.
           " LEFT JOIN TCLIENTES C ON COALESCE(N.CPG, 0) <> 99 AND "_s +
           db::customerCompany(db, u"C"_s) +
           u" = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
           // The supplier by its code's index, the company an expression on PostgreSQL: never
           // analysed, the suppliers' cities index was taken for the company, once per invoice.
           " LEFT JOIN TFORNECEDOR FO ON N.CPG = 99 AND "_s +
           db::columnLeadingNoIndex(db, u"FO.COD_EMP"_s) +
           u" = N.COD_EMP AND FO.COD_FORN = N.COD_CLI"
           " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
           " WHERE R.COD_EMP = ?"_s;
}

FiltroAverbacao filtroDosParametros(const PRC_ERP_AVERBACAO_CARGA_PS_Args &args)
{
    FiltroAverbacao f;
    f.filial = args.PCOD_FIL;
    f.inicio = QDate::fromString(args.PDT_INI, u"yyyy-MM-dd"_s);
    f.fim = QDate::fromString(args.PDT_FIM, u"yyyy-MM-dd"_s);
    f.romaneioInicial = args.PROM_INI;
    f.romaneioFinal = args.PROM_FIM;
    f.porRomaneio = args.PTIPO == 1;
    f.averbados = args.PAVERBACAO == 1;
    return f;
}

// The filter's invoices: `colunas` read over the loads' joins, `fim` after the filter.
QSqlQuery leNotas(db::Database &db, const PRC_ERP_AVERBACAO_CARGA_PS_Args &args,
                  const QString &colunas, const QString &fim)
{
    const FiltroAverbacao f = filtroDosParametros(args);
    QVariantList params;
    const QString cargas = cargasDoFiltro(db, args.PCOD_EMP, f, params);
    params << args.PCOD_EMP;
    const QString notas = filtroDasNotas(f, params);
    return db.exec(cargas + u"SELECT "_s + colunas + de(db) + notas + fim, params);
}

} // namespace

db::RowSet PRC_ERP_AVERBACAO_CARGA_PS(db::Database &db, const PRC_ERP_AVERBACAO_CARGA_PS_Args &args)
{
    QSqlQuery q = leNotas(db, args,
                          u"R.ROMID, R.DATA, T.COD_PED, T.SERIE, N.VR_LV_CONTABIL AS VR_NF, D.CNPJ,"
                          " COALESCE(FO.UF, C.UF) AS UF,"
                          " V.PLACA AS PLACA_DESC, R.USUARIO_AVERBACAO, R.DT_HR_AVERBACAO"_s,
                          u" ORDER BY R.ROMID, T.COD_PED, T.SERIE"_s);
    db::RowSet rows = db::RowSet::fromQuery(q);
    for (const char *coluna : {"DATA", "DT_HR_AVERBACAO"}) {
        const qsizetype c = rows.requireColumn(QString::fromLatin1(coluna));
        for (QVariantList &r : rows.rows)
            if (!r[c].isNull())
                r[c] = db::toDateTime(r[c]);
    }
    return rows;
}

db::RowSet PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS(db::Database &db,
                                              const PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS_Args &args)
{
    QSqlQuery q = leNotas(db, args,
                          u"R.ROMID, T.COD_PED, N.VR_LV_CONTABIL AS VR_NF, V.PLACA, R.DATA,"
                          " T.SERIE, R.USUARIO_AVERBACAO, R.DT_HR_AVERBACAO, D.UF AS UF_ORIGEM,"
                          " COALESCE(FO.UF, C.UF) AS UF_DESTINO"_s,
                          u" ORDER BY R.ROMID, T.COD_PED, T.SERIE"_s);
    db::RowSet rows = db::RowSet::fromQuery(q);
    for (const char *coluna : {"DATA", "DT_HR_AVERBACAO"}) {
        const qsizetype c = rows.requireColumn(QString::fromLatin1(coluna));
        for (QVariantList &r : rows.rows)
            if (!r[c].isNull())
                r[c] = db::toDateTime(r[c]);
    }
    return rows;
}

db::RowSet PRC_ERP_AVERBACAO_QTDROM_PS(db::Database &db,
                                       const PRC_ERP_AVERBACAO_QTDROM_PS_Args &args)
{
    QSqlQuery q = leNotas(db, args, u"COUNT(DISTINCT R.ROMID) AS QTD_ROM"_s, QString());
    return db::RowSet::fromQuery(q);
}

namespace {

PRC_ERP_AVERBACAO_CARGA_PS_Args argumentos(int company, const FiltroAverbacao &f)
{
    return {.PCOD_EMP = company,
            .PCOD_FIL = f.filial,
            .PDT_INI = f.inicio.toString(u"yyyy-MM-dd"_s),
            .PDT_FIM = f.fim.toString(u"yyyy-MM-dd"_s),
            .PROM_INI = f.romaneioInicial,
            .PROM_FIM = f.romaneioFinal,
            .PTIPO = f.porRomaneio ? 1 : 0,
            .PAVERBACAO = f.averbados ? 1 : 0};
}

QString textoErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Error *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

} // namespace

db::RowSet ConsultaAverbacao(db::Database &db, int company, const FiltroAverbacao &filtro)
{
    return PRC_ERP_AVERBACAO_CARGA_PS(db, argumentos(company, filtro));
}

int QuantidadeRomaneiosAverbacao(db::Database &db, int company, const FiltroAverbacao &filtro)
{
    return PRC_ERP_AVERBACAO_QTDROM_PS(db, argumentos(company, filtro))
        .value(0, u"QTD_ROM"_s)
        .toInt();
}

QList<NotaAverbacao> NotasAverbacao(const db::RowSet &rows)
{
    QList<NotaAverbacao> notas;
    for (qsizetype i = 0; i < rows.size(); ++i)
        notas.append(
            {rows.value(i, u"ROMID"_s).toInt(), db::toDateTime(rows.value(i, u"DATA"_s)).date(),
             rows.value(i, u"COD_PED"_s).toInt(), rows.value(i, u"SERIE"_s).toString(),
             rows.value(i, u"VR_NF"_s).toDouble(), rows.value(i, u"CNPJ"_s).toString(),
             rows.value(i, u"UF"_s).toString(), rows.value(i, u"PLACA_DESC"_s).toString()});
    return notas;
}

QByteArray ArquivoAverbacaoPortoSeguro(const QList<NotaAverbacao> &notas)
{
    QByteArray arquivo;
    int sequencia = 0;
    const NotaAverbacao *anterior = nullptr;
    for (const NotaAverbacao &n : notas) {
        if (!anterior || anterior->romid != n.romid) {
            sequencia = anterior && anterior->data == n.data && anterior->placa == n.placa
                            ? sequencia + 1
                            : 1;
            try {
                RecordBuilder e(registroE());
                e.text("CNPJ", n.cnpj)
                    .text("DATA", n.data.toString(u"dd/MM/yyyy"_s))
                    .text("PLACA", QString(n.placa).remove(u'-'))
                    .number("SEQUENCIA", sequencia)
                    .text("CNPJ2", n.cnpj);
                arquivo += e.record() + "\r\n";
            } catch (const std::exception &ex) {
                throw Error(
                    u"Erro na geração do registro E - Registro de Embarque, do Romaneio: "_s +
                    QString::number(n.romid) + u". Msg Org: "_s + textoErro(ex));
            }
        }
        try {
            const qint64 centavos = EmCentavos(n.valor);
            RecordBuilder a(registroA());
            a.text("UF", n.uf)
                .text("SERIE", n.serie.left(1))
                .number("NOTA", n.nota)
                .number("REAIS", centavos / 100)
                .number("CENTAVOS", centavos % 100);
            arquivo += a.record() + "\r\n";
        } catch (const std::exception &ex) {
            throw Error(u"Erro na geração do registro A - Registro de Averbação, do Romaneio: "_s +
                        QString::number(n.romid) + u". Msg Org: "_s + textoErro(ex));
        }
        anterior = &n;
    }
    return arquivo;
}

void MarcaRomaneiosAverbados(db::Database &db, int company, const QList<int> &romids,
                             const QString &usuario)
{
    try {
        db::Transaction tx(db);
        const QDateTime agora = db::DataHoraServidor(db);
        for (int romid : romids)
            db.exec(u"UPDATE LG_ROMANEIO SET USUARIO_AVERBACAO = ?, DT_HR_AVERBACAO = ?"
                    " WHERE COD_EMP = ? AND ROMID = ?"_s,
                    {usuario, agora, company, romid});
        tx.commit();
    } catch (const std::exception &e) {
        throw Error(u"Erro ao gravar auditoria de averbação para Romaneio. Msg Org: "_s +
                    textoErro(e));
    }
}

void GravaArquivoEMarca(db::Database &db, int company, const QString &caminho,
                        const QByteArray &bytes, const QList<int> &romids, const QString &usuario)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
        throw Error(u"Não foi possível gravar o arquivo "_s + caminho + u": "_s +
                    arquivo.errorString());
    db::Transaction tx(db);
    MarcaRomaneiosAverbados(db, company, romids, usuario);
    // The file takes its name before the marks commit: a failed rename rolls them back.
    if (!arquivo.commit())
        throw Error(u"Não foi possível gravar o arquivo "_s + caminho + u": "_s +
                    arquivo.errorString());
    tx.commit();
}

db::RowSet ConsultaAverbacaoOriente(db::Database &db, int company, const FiltroAverbacao &filtro)
{
    return PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS(db, argumentos(company, filtro));
}

XlsxWriter PlanilhaAverbacaoOriente(const db::RowSet &rows)
{
    XlsxWriter planilha(u"Averbação de Carga - Oriente"_s);
    const QStringList titulos{u"DATA"_s,       u"N° SERIE"_s, u"N° NOTA FISCAL"_s, u"UF ORIGEM"_s,
                              u"UF DESTINO"_s, u"PLACA"_s,    u"VR MERCADORIA"_s};
    for (int c = 0; c < titulos.size(); ++c)
        planilha.set(1, c + 1, titulos[c], true);
    planilha.setColumnNumberFormat(7, u"#,##0.00"_s);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int linha = int(i) + 2;
        planilha.set(linha, 1,
                     db::toDateTime(rows.value(i, u"DATA"_s)).date().toString(u"dd/MM/yyyy"_s));
        planilha.set(linha, 2, rows.value(i, u"SERIE"_s).toString());
        planilha.set(linha, 3, rows.value(i, u"COD_PED"_s).toInt());
        planilha.set(linha, 4, rows.value(i, u"UF_ORIGEM"_s).toString());
        planilha.set(linha, 5, rows.value(i, u"UF_DESTINO"_s).toString());
        planilha.set(linha, 6, rows.value(i, u"PLACA"_s).toString());
        planilha.set(linha, 7, rows.value(i, u"VR_NF"_s).toDouble());
    }
    return planilha;
}

void GravaPlanilhaEMarca(db::Database &db, int company, const XlsxWriter &planilha,
                         const QString &caminho, const QList<int> &romids, const QString &usuario)
{
    planilha.save(caminho);
    MarcaRomaneiosAverbados(db, company, romids, usuario);
}

QList<int> RomaneiosDaConsulta(const db::RowSet &rows)
{
    QList<int> romids;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int romid = rows.value(i, u"ROMID"_s).toInt();
        if (!romids.contains(romid))
            romids.append(romid);
    }
    return romids;
}

} // namespace tarvo::logistics
