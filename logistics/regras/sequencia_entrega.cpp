#include "logistics/regras/sequencia_entrega.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

QString colunaItinerario(ItinerarioCliente tipo)
{
    return tipo == ItinerarioCliente::Primario ? u"ITNCOD"_s : u"ITNCOD_SEC"_s;
}

QString colunaSequencia(ItinerarioCliente tipo)
{
    return tipo == ItinerarioCliente::Primario ? u"SEQ_ENTREGA"_s : u"SEQ_ENTREGA_SEC"_s;
}

// The delivery order of customer C: placed ones by place, then the unplaced (999 or null).
QString ordemEntrega(const QString &seq, bool decrescente = false)
{
    const QString d = decrescente ? u" DESC"_s : QString();
    return u"CASE WHEN COALESCE(C.%1, 999) = 999 THEN 1 ELSE 0 END%2, COALESCE(C.%1, 999)%2,"
           " C.COD_CLI%2"_s.arg(seq, d);
}

// Every change of an itinerary's order waits here for any other desk working on it.
void travaItinerario(db::Database &db, int itnCod)
{
    QSqlQuery q =
        db::lockRows(db, u"SELECT ITNCOD FROM LG_ITINERARIO WHERE COD_EMP = ? AND ITNCOD = ?"_s,
                     {db::currentCompany(), itnCod});
    if (!q.next())
        throw Error(u"Itinerário %1 não encontrado."_s.arg(itnCod));
}

// Places of the itinerary's customers by code, read inside the caller's transaction.
QHash<int, QVariant> sequenciasDoItinerario(db::Database &db, int itnCod, ItinerarioCliente tipo)
{
    QSqlQuery q = db.exec(u"SELECT COD_CLI, %1 FROM TCLIENTES WHERE COD_EMP = ? AND %2 = ?"_s.arg(
                              colunaSequencia(tipo), colunaItinerario(tipo)),
                          {db::currentCompany(), itnCod});
    QHash<int, QVariant> seqs;
    while (q.next())
        seqs.insert(q.value(0).toInt(), q.value(1));
    return seqs;
}

// Each customer read or written by its code here goes by customerByKey (the code's index): by
// the company alone, the itineraries' and sellers' indexes tie with the key never analysed, and
// numbering an itinerary would walk the company's customers for each of its own.
void gravaSequencia(db::Database &db, int codCli, ItinerarioCliente tipo, const QVariant &seq)
{
    db.write(u"UPDATE TCLIENTES SET %1 = ? WHERE %2"_s.arg(colunaSequencia(tipo),
                                                           db::customerByKey(db)),
             {seq, db::currentCompany(), codCli});
}

int marcaSemSequencia(db::Database &db, int itnCod, ItinerarioCliente tipo)
{
    const QString seq = colunaSequencia(tipo);
    return db.write(
        u"UPDATE TCLIENTES SET %1 = 999 WHERE COD_EMP = ? AND %2 = ? AND %1 IS NULL"_s.arg(
            seq, colunaItinerario(tipo)),
        {db::currentCompany(), itnCod});
}

QList<int> clientesEmOrdemEntrega(db::Database &db, int itnCod, ItinerarioCliente tipo)
{
    QSqlQuery q =
        db.exec(u"SELECT C.COD_CLI FROM TCLIENTES C WHERE C.COD_EMP = ? AND C.%1 = ?"
                " ORDER BY %2"_s.arg(colunaItinerario(tipo), ordemEntrega(colunaSequencia(tipo))),
                {db::currentCompany(), itnCod});
    QList<int> codigos;
    while (q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

void renumera(db::Database &db, int itnCod, const QList<int> &clientes, ItinerarioCliente tipo)
{
    const QHash<int, QVariant> seqs = sequenciasDoItinerario(db, itnCod, tipo);
    int contador = 1;
    for (int codCli : clientes) {
        const auto it = seqs.constFind(codCli);
        if (it == seqs.constEnd() || it->toInt() == SequenciaNaoDefinida)
            continue;
        if (it->isNull() || it->toInt() != contador)
            gravaSequencia(db, codCli, tipo, contador);
        ++contador;
    }
}

} // namespace

db::RowSet ConsultaAjuSeqItn(db::Database &db, const ParametrosAjuSeqItn &p)
{
    const QString itn = colunaItinerario(p.tipoItn);
    const QString seq = colunaSequencia(p.tipoItn);
    QString filtro;
    QVariantList params{p.codEmp};
    switch (p.tipoPesq) {
    case 0:
        filtro = u" AND C.%1 = ?"_s.arg(itn);
        params << p.itnCod;
        break;
    case 1:
        filtro = u" AND C.%1 IS NULL"_s.arg(itn);
        break;
    case 2:
        filtro = u" AND C.%1 IS NOT NULL AND C.%1 <> ?"_s.arg(itn);
        params << p.itnCod;
        break;
    default:
        throw Error(u"Tipo de pesquisa inválido: %1."_s.arg(p.tipoPesq));
    }
    if (p.ativos)
        filtro += u" AND COALESCE(C.ATIVO, 'S') <> 'N'"_s;
    const QString cidade = u"COALESCE(CD.DESCRICAO, '')"_s;
    QString ordem;
    switch (p.tipoOrder) {
    case 0:
        break;
    case 1:
        ordem = cidade + u", COALESCE(C.CEP, ''), "_s;
        break;
    case 2:
        ordem = cidade + u", COALESCE(C.BAIRRO, ''), "_s;
        break;
    case 3:
        ordem = u"COALESCE(C.CEP, ''), "_s;
        break;
    case 4:
        ordem = cidade + u", "_s;
        break;
    default:
        throw Error(u"Ordem de sequência inválida: %1."_s.arg(p.tipoOrder));
    }
    QSqlQuery q = db.exec(
        u"SELECT C.COD_CLI, C.RAZAO_SOCIAL, C.NOME_FANTASIA, C.%2 AS SEQ_ENTREGA, C.ENDERECO,"
        " C.NUMERO, C.CEP, C.BAIRRO, CD.DESCRICAO AS CIDADE, C.UF, C.HORARIO_ENTREGA_1,"
        " C.HORARIO_ENTREGA_2, C.HORARIO_ENTREGA_3, C.HORARIO_ENTREGA_4, C.DADOS_ENTREGA,"
        " V1.NOME AS VENDEDOR1, V2.NOME AS VENDEDOR2, V3.NOME AS VENDEDOR3, C.ATIVO,"
        " C.LATITUDE_AUX, C.LONGITUDE_AUX, I.ITNDES"
        " FROM TCLIENTES C"
        " LEFT JOIN TCIDADES CD ON CD.COD_EMP = C.COD_EMP AND CD.COD_CID = C.CIDADE"
        " LEFT JOIN VD_VENDEDOR V1 ON V1.COD_EMP = C.COD_EMP AND V1.COD_VEND = C.VENDEDOR"
        " LEFT JOIN VD_VENDEDOR V2 ON V2.COD_EMP = C.COD_EMP AND V2.COD_VEND = C.VENDEDOR2"
        " LEFT JOIN VD_VENDEDOR V3 ON V3.COD_EMP = C.COD_EMP AND V3.COD_VEND = C.VENDEDOR3"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.%1"
        " WHERE C.COD_EMP = ?%3 ORDER BY %4"_s.arg(itn, seq, filtro, ordem + ordemEntrega(seq)),
        params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype ativo = rows.requireColumn(u"ATIVO"_s);
    for (QVariantList &row : rows.rows)
        row[ativo] = row[ativo].toString().trimmed() == u"N"_s ? u"NÃO"_s : u"SIM"_s;
    return rows;
}

int MarcaClientesSemSequencia(db::Database &db, int itnCod, ItinerarioCliente tipo)
{
    db::Transaction tx(db);
    travaItinerario(db, itnCod);
    const int n = marcaSemSequencia(db, itnCod, tipo);
    tx.commit();
    return n;
}

bool TrocaSequenciaClientes(db::Database &db, int itnCod, int codCli, int codVizinho,
                            ItinerarioCliente tipo)
{
    if (codCli == codVizinho)
        return false;
    db::Transaction tx(db);
    travaItinerario(db, itnCod);
    const QHash<int, QVariant> seqs = sequenciasDoItinerario(db, itnCod, tipo);
    if (!seqs.contains(codCli) || !seqs.contains(codVizinho))
        return false;
    // The neighbour first, then the current row.
    gravaSequencia(db, codVizinho, tipo, seqs.value(codCli));
    gravaSequencia(db, codCli, tipo, seqs.value(codVizinho));
    tx.commit();
    return true;
}

void SequenciaClientes(db::Database &db, int itnCod, const QList<int> &clientes,
                       ItinerarioCliente tipo)
{
    db::Transaction tx(db);
    travaItinerario(db, itnCod);
    const QHash<int, QVariant> seqs = sequenciasDoItinerario(db, itnCod, tipo);
    int contador = 1;
    for (int codCli : clientes) {
        if (!seqs.contains(codCli))
            continue;
        gravaSequencia(db, codCli, tipo, contador++);
    }
    tx.commit();
}

void RenumeraClientes(db::Database &db, int itnCod, const QList<int> &clientes,
                      ItinerarioCliente tipo)
{
    db::Transaction tx(db);
    travaItinerario(db, itnCod);
    renumera(db, itnCod, clientes, tipo);
    tx.commit();
}

ResultadoAdicaoItinerario AdicionaClienteItinerario(db::Database &db, int itnCod, int codCli,
                                                    ItinerarioCliente tipo,
                                                    bool recusaOutroItinerario)
{
    const QString itn = colunaItinerario(tipo);
    const QString seq = colunaSequencia(tipo);
    const int empresa = db::currentCompany();
    db::Transaction tx(db);
    travaItinerario(db, itnCod);
    QSqlQuery c = db::lockRows(
        db, u"SELECT %1, NOME_FANTASIA FROM TCLIENTES WHERE %2"_s.arg(itn, db::customerByKey(db)),
        {empresa, codCli});
    if (!c.next())
        throw Error(u"Cliente %1 não encontrado."_s.arg(codCli));
    ResultadoAdicaoItinerario r;
    if (!c.value(0).isNull() && c.value(0).toInt() == itnCod) {
        r.jaNoItinerario = true;
        r.mensagem = u"Cliente \""_s + c.value(1).toString().trimmed() +
                     u"\" já está relacionado com este itinerário"_s;
        return r;
    }
    if (!c.value(0).isNull() && recusaOutroItinerario) {
        r.mensagem = tipo == ItinerarioCliente::Primario
                         ? u"Cliente já possui itinerário primário!"_s
                         : u"Cliente já possui itinerário secundário!"_s;
        return r;
    }
    QSqlQuery ultimo = db.exec(u"SELECT COALESCE(C.%1, 999) FROM TCLIENTES C WHERE C.COD_EMP = ?"
                               " AND C.%2 = ? ORDER BY %3"_s.arg(seq, itn, ordemEntrega(seq, true)),
                               {empresa, itnCod});
    r.sequencia = ultimo.next() ? ultimo.value(0).toInt() + 1 : 1;
    db.write(u"UPDATE TCLIENTES SET %1 = ?, %2 = ? WHERE %3"_s.arg(itn, seq, db::customerByKey(db)),
             {itnCod, r.sequencia, empresa, codCli});
    tx.commit();
    r.adicionado = true;
    return r;
}

bool MoveClienteItinerario(db::Database &db, int codCli, int origem, int destino,
                           ItinerarioCliente tipo)
{
    const QString itn = colunaItinerario(tipo);
    db::Transaction tx(db);
    // In code order, so two desks moving between the same two itineraries never deadlock.
    travaItinerario(db, std::min(origem, destino));
    if (origem != destino)
        travaItinerario(db, std::max(origem, destino));
    if (db.write(u"UPDATE TCLIENTES SET %1 = ?, %2 = 999 WHERE %3 AND %1 = ?"_s.arg(
                     itn, colunaSequencia(tipo), db::customerByKey(db)),
                 {destino, db::currentCompany(), codCli, origem}) == 0)
        return false;
    marcaSemSequencia(db, origem, tipo);
    renumera(db, origem, clientesEmOrdemEntrega(db, origem, tipo), tipo);
    tx.commit();
    return true;
}

QString NormalizaHorariosEntrega(std::array<QVariant, 4> &horarios)
{
    const QString invalido = u"Horário de Entrega Inválido"_s;
    for (QVariant &h : horarios) {
        if (h.isNull())
            continue;
        const QString s = h.toString().trimmed();
        if (s.isEmpty() || s == u":"_s) {
            h = QVariant();
            continue;
        }
        if (s.size() != 5 || s[2] != u':')
            return invalido;
        for (int i : {0, 1, 3, 4})
            if (!s[i].isDigit())
                return invalido;
        if (s.left(2).toInt() > 23 || s.mid(3, 2).toInt() > 59)
            return invalido;
        h = s;
    }
    for (int janela : {0, 2})
        if (!horarios[janela].isNull() && !horarios[janela + 1].isNull() &&
            horarios[janela].toString() > horarios[janela + 1].toString())
            return invalido;
    return QString();
}

void GravaDadosEntregaCliente(db::Database &db, int codCli, std::array<QVariant, 4> horarios,
                              const QVariant &dadosEntrega)
{
    const QString recusa = NormalizaHorariosEntrega(horarios);
    if (!recusa.isEmpty())
        throw Error(recusa);
    QVariant dados;
    const QString texto = dadosEntrega.toString().toUpper();
    if (texto.size() > 25)
        throw Error(u"O campo \"Dados Adicionais de Entrega\" aceita no máximo 25 caracteres."_s);
    if (!texto.trimmed().isEmpty())
        dados = texto;
    db.write(
        u"UPDATE TCLIENTES SET HORARIO_ENTREGA_1 = ?, HORARIO_ENTREGA_2 = ?,"
        " HORARIO_ENTREGA_3 = ?, HORARIO_ENTREGA_4 = ?, DADOS_ENTREGA = ? WHERE "_s +
            db::customerByKey(db),
        {horarios[0], horarios[1], horarios[2], horarios[3], dados, db::currentCompany(), codCli});
}

void GravaSequenciaSecundaria(db::Database &db, int codCli, int itnCod, const QVariant &sequencia)
{
    QVariant valor;
    if (!sequencia.isNull() && !sequencia.toString().trimmed().isEmpty()) {
        bool ok = false;
        const qlonglong n = sequencia.toString().trimmed().toLongLong(&ok);
        if (!ok || n < 0 || n > std::numeric_limits<int>::max())
            throw Error(u"O campo \"Seq.\" aceita apenas números inteiros de 0 a %1."_s.arg(
                std::numeric_limits<int>::max()));
        valor = int(n);
    }
    db.write(u"UPDATE TCLIENTES SET SEQ_ENTREGA_SEC = ? WHERE "_s + db::customerByKey(db) +
                 u" AND ITNCOD_SEC = ?"_s,
             {valor, db::currentCompany(), codCli, itnCod});
}

db::RowSet ConsultaClientesItinerarioSecundario(db::Database &db, int itnCod)
{
    QSqlQuery q = db.exec(
        u"SELECT C.SEQ_ENTREGA_SEC, C.COD_CLI, C.NOME_FANTASIA, C.ENDERECO, C.NUMERO, C.BAIRRO,"
        " CD.DESCRICAO AS CIDADE, C.ITNCOD_SEC FROM TCLIENTES C"
        " JOIN TCIDADES CD ON CD.COD_EMP = C.COD_EMP AND CD.COD_CID = C.CIDADE"
        " WHERE C.COD_EMP = ? AND C.ITNCOD_SEC = ?"
        " ORDER BY CASE WHEN C.SEQ_ENTREGA_SEC IS NULL THEN 1 ELSE 0 END, C.SEQ_ENTREGA_SEC,"
        " C.COD_CLI"_s,
        {db::currentCompany(), itnCod});
    return db::RowSet::fromQuery(q);
}

db::RowSet ConsultaItinerariosSequencia(db::Database &db, bool porDescricao)
{
    QSqlQuery q = db.exec(u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ?"_s +
                              (porDescricao ? u" ORDER BY ITNDES, ITNCOD"_s : QString()),
                          {db::currentCompany()});
    return db::RowSet::fromQuery(q);
}

db::RowSet ConsultaItinerariosCliente(db::Database &db, int codCli)
{
    QSqlQuery q = db.exec(u"SELECT ITNCOD, ITNCOD_SEC, NOME_FANTASIA FROM TCLIENTES WHERE "_s +
                              db::customerByKey(db),
                          {db::currentCompany(), codCli});
    return db::RowSet::fromQuery(q);
}

TotaisItinerario ConsultaTotaisItinerario(db::Database &db, int itnCod)
{
    const int empresa = db::currentCompany();
    QSqlQuery q = db.exec(u"SELECT COUNT(*), COALESCE(SUM(CASE WHEN COALESCE(ATIVO, 'S') <> 'N'"
                          " THEN 1 ELSE 0 END), 0), COALESCE(SUM(CASE WHEN ATIVO = 'N' THEN 1"
                          " ELSE 0 END), 0) FROM TCLIENTES WHERE COD_EMP = ? AND ITNCOD = ?"_s,
                          {empresa, itnCod});
    TotaisItinerario t;
    if (q.next()) {
        t.roteirizados = q.value(0).toInt();
        t.ativos = q.value(1).toInt();
        t.inativos = q.value(2).toInt();
    }
    const int ativosEmpresa = db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ?"
                                        " AND COALESCE(ATIVO, 'S') <> 'N'"_s,
                                        {empresa})
                                  .toInt();
    t.percentual =
        ativosEmpresa == 0
            ? u"-"_s
            : formatFloat(ArredondaValor(t.roteirizados * 100.0 / ativosEmpresa, 2), 2) + u"%"_s;
    return t;
}

} // namespace tarvo::logistics
