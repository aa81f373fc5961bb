#include "stock/inventario_coletor.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/records/record_layout.h"
#include "framework/records/record_reader.h"
#include "stock/product_query.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace tarvo::stock {

namespace {

// The collector writes 22 meaningful characters; anything after them is not read.
constexpr int kTamanhoLeitura = 22;

const records::RecordLayout &layoutColetor()
{
    static const records::RecordLayout layout(
        u"Arquivo do coletor"_s, kTamanhoLeitura,
        {records::alpha("codigo de barras", 5, 13), records::numeric("quantidade", 18, 5)},
        records::Coverage::GapsAreFiller);
    return layout;
}

void lockCabecalho(db::Database &db, int invId)
{
    db::lockRows(db, u"SELECT InvID FROM US_Inventario WHERE InvID = ?"_s, {invId});
}

// Readings of registered products of the company that are not posted go back to '0'.
void marcaEncontrados(db::Database &db, int company, int invId, const char *estadosMantidos)
{
    db.exec(u"UPDATE US_ItensInventario SET InvFlg = '0' WHERE InvID = ? AND "_s +
                QString::fromLatin1(estadosMantidos) +
                u" AND EXISTS (SELECT 1 FROM CE_PRODUTOS P WHERE P.COD_EMP = ?"
                " AND P.PROCODBAR = US_ItensInventario.InvCodBar)"_s,
            {invId, company});
}

} // namespace

int ProximoIdInventario(db::Database &db)
{
    return db.scalar(u"SELECT COALESCE(MAX(InvID), 0) + 1 FROM US_Inventario"_s).toInt();
}

int InsertUS_Inventario(db::Database &db, int company, const CabecalhoInventario &c)
{
    QSqlQuery q = db.exec(u"INSERT INTO US_Inventario (COD_EMP, COD_FIL, InvNom, InvDat, InvRes,"
                          " InvOpr) VALUES (?, ?, ?, ?, ?, ?) RETURNING InvID"_s,
                          {company, c.filial, c.nome, QDateTime(c.data, QTime(0, 0)),
                           c.responsavel, c.operador});
    if (!q.next())
        throw Error(u"O inventário não foi gravado."_s);
    return q.value(0).toInt();
}

void AlteraDadosInventario(db::Database &db, int company, const CabecalhoInventario &c)
{
    db.exec(u"UPDATE US_Inventario SET COD_EMP = ?, COD_FIL = ?, InvNom = ?, InvRes = ?,"
            " InvOpr = ? WHERE InvID = ? AND COD_EMP = ?"_s,
            {company, c.filial, c.nome, c.responsavel, c.operador, c.id, company});
}

CabecalhoInventario LeUS_Inventario(db::Database &db, int company, int invId)
{
    QSqlQuery q = db.exec(u"SELECT InvID, COD_FIL, InvNom, InvDat, InvRes, InvOpr FROM"
                          " US_Inventario WHERE InvID = ? AND COD_EMP = ?"_s,
                          {invId, company});
    if (!q.next())
        throw Error(u"Inventário %1 não encontrado."_s.arg(invId));
    return {q.value(0).toInt(),           q.value(1).toInt(),
            q.value(2).toString().trimmed(), q.value(3).toDateTime().date(),
            q.value(4).toString(),        q.value(5).toString()};
}

QList<CabecalhoInventario> InventariosDaData(db::Database &db, int company, const QDate &data)
{
    QList<CabecalhoInventario> out;
    QSqlQuery q = db.exec(u"SELECT InvID, COD_FIL, InvNom, InvDat, InvRes, InvOpr FROM"
                          " US_Inventario WHERE COD_EMP = ? AND InvDat >= ? AND InvDat < ?"
                          " ORDER BY InvID"_s,
                          {company, QDateTime(data, QTime(0, 0)),
                           QDateTime(data.addDays(1), QTime(0, 0))});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                    q.value(3).toDateTime().date(), q.value(4).toString(),
                    q.value(5).toString()});
    return out;
}

ArquivoColetor LeArquivoColetor(const QByteArray &bytes)
{
    ArquivoColetor out;
    const records::RecordLines lines = records::readRecordLines(bytes);
    for (int i = 0; i < lines.lines.size(); ++i) {
        const int numero = i + 1;
        const QByteArray &line = lines.lines[i];
        if (line.size() < kTamanhoLeitura) {
            out.recusadas.append(
                {numero, u"Linha %1: a linha tem %2 caracteres, menos que os %3 de uma leitura."_s
                             .arg(numero)
                             .arg(line.size())
                             .arg(kTamanhoLeitura)});
            continue;
        }
        try {
            const records::RecordReader r(layoutColetor(), line.left(kTamanhoLeitura), numero,
                                          lines.encoding);
            out.leituras.append({numero, r.text("codigo de barras"), r.number("quantidade")});
        } catch (const Error &e) {
            out.recusadas.append({numero, e.message()});
        }
    }
    return out;
}

namespace {

struct Consulta {
    QString descricao;
    double estoque = 0;
};

Consulta estoqueDoCodigo(db::Database &db, int company, int filial, const QString &codigo)
{
    QString sql = u"SELECT P.DESCRICAO, E.ESTOQUE FROM CE_PRODUTOS P INNER JOIN CE_ESTOQUEFILIAL E"
                  " ON E.COD_EMP = P.COD_EMP AND E.COD_PROD = P.COD_PROD"
                  " WHERE P.PROCODBAR = ? AND P.COD_EMP = ?"_s;
    QVariantList params{codigo, company};
    if (filial != 0) {
        sql += u" AND E.COD_FIL = ?"_s;
        params.append(filial);
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY E.COD_FIL, P.COD_PROD"_s, params);
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toDouble()};
}

// The description of the product of a reading already stored for this barcode, if any.
std::optional<QString> leituraRepetida(db::Database &db, int company, int invId,
                                       const QString &codigo)
{
    QSqlQuery q = db.exec(u"SELECT P.DESCRICAO FROM US_ItensInventario I INNER JOIN CE_PRODUTOS P"
                          " ON P.PROCODBAR = I.InvCodBar AND P.COD_EMP = ?"
                          " WHERE I.InvID = ? AND I.InvCodBar = ? ORDER BY P.COD_PROD"_s,
                          {company, invId, codigo});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// The first reading of a file brings every earlier reading not posted back to found; the
// readings after it only take their own state, the others being found already.
void gravaLeitura(db::Database &db, int company, int invId, const LeituraColetor &l,
                  double estoque, bool primeira)
{
    db::Transaction tx(db);
    lockCabecalho(db, invId);
    // The next sequence of this inventory, so that a further file never repeats a key.
    const int seq = db.scalar(u"SELECT COALESCE(MAX(InvSeq), 0) + 1 FROM US_ItensInventario"
                              " WHERE InvID = ?"_s,
                              {invId})
                        .toInt();
    db.exec(u"INSERT INTO US_ItensInventario (InvID, InvSeq, InvCodBar, InvQtd, InvFlg, InvEtq)"
            " VALUES (?, ?, ?, ?, CASE WHEN EXISTS (SELECT 1 FROM CE_PRODUTOS P"
            " WHERE P.COD_EMP = ? AND P.PROCODBAR = ?) THEN '0' ELSE '1' END, ?)"_s,
            {invId, seq, l.codigoBarras, double(l.quantidade), company, l.codigoBarras, estoque});
    if (primeira)
        marcaEncontrados(db, company, invId, "InvFlg <> '2'");
    tx.commit();
}

} // namespace

CapturaColetor CapturaArquivoColetor(db::Database &db, int company, int invId, int filial,
                                     const QList<LeituraColetor> &leituras,
                                     const std::function<bool(const QString &)> &incluiRepetido)
{
    CapturaColetor out;
    for (const LeituraColetor &l : leituras) {
        try {
            const Consulta c = estoqueDoCodigo(db, company, filial, l.codigoBarras);
            if (const auto repetida = leituraRepetida(db, company, invId, l.codigoBarras)) {
                if (!incluiRepetido || !incluiRepetido(*repetida))
                    continue;
            }
            gravaLeitura(db, company, invId, l, c.estoque, out.gravadas == 0);
            ++out.gravadas;
        } catch (const std::exception &e) {
            out.falhas.append(u"Erro na captura do arquivo texto : "_s + errorMessage(e) +
                              u" - Produto : "_s + l.codigoBarras);
        }
    }
    return out;
}

void AtualizaUS_ItensInventario(db::Database &db, int invId, const QString &tipo,
                                const QString &codigoBarras)
{
    const bool um = tipo == u"BUm"_s || tipo == u"CUm"_s;
    const bool desce = tipo == u"BUm"_s || tipo == u"BTodos"_s;
    if (!um && !desce && tipo != u"CTodos"_s)
        throw Error(u"Movimento de itens desconhecido: %1"_s.arg(tipo));
    if (um && codigoBarras.trimmed().isEmpty())
        return;
    QString sql = u"UPDATE US_ItensInventario SET InvFlg = ? WHERE InvID = ?"
                  " AND InvFlg NOT IN ('1', '2')"_s;
    QVariantList params{desce ? u"3"_s : u"0"_s, invId};
    if (um) {
        sql += u" AND InvCodBar = ?"_s;
        params.append(codigoBarras.trimmed());
    }
    db.exec(sql, params);
}

void AtualizaItensEncontrados(db::Database &db, int company, int invId)
{
    marcaEncontrados(db, company, invId, "InvFlg NOT IN ('2', '3')");
}

QString EfetivacaoInventario::mensagem() const
{
    if (semItens)
        return u"Não há ítens para atualizar o estoque"_s;
    QString texto = u"Inventário gravado com sucesso!\nTotal de Registros atualizados: "_s +
                    QString::number(movimentos);
    if (!codigosAmbiguos.isEmpty())
        texto += u"\nCódigos de barras de mais de um produto, não atualizados: "_s +
                 codigosAmbiguos.join(u", "_s);
    return texto;
}

namespace {

struct ProdutoLido {
    int produto = 0;
    QString unidade;
    double quantidade = 0;
    double estoqueAnterior = 0;
};

} // namespace

EfetivacaoInventario AtualizaEstoque(db::Database &db, int company, int filial, int invId,
                                     const QString &userNickname)
{
    EfetivacaoInventario out;
    db::Transaction tx(db);
    lockCabecalho(db, invId);
    // Readings of one barcode add up into one count of its product.
    std::map<QString, std::map<int, ProdutoLido>> porCodigo;
    std::set<std::pair<QString, int>> leiturasVistas;
    int escolhidas = 0;
    QSqlQuery q = db.exec(u"SELECT I.InvCodBar, I.InvSeq, I.InvQtd, I.InvEtq, P.COD_PROD, P.UNID"
                          " FROM US_ItensInventario I LEFT JOIN CE_PRODUTOS P"
                          " ON P.PROCODBAR = I.InvCodBar AND P.COD_EMP = ?"
                          " WHERE I.InvID = ? AND I.InvFlg = '3'"
                          " ORDER BY I.InvCodBar, I.InvSeq, P.COD_PROD"_s,
                          {company, invId});
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        if (leiturasVistas.insert({codigo, q.value(1).toInt()}).second)
            ++escolhidas;
        if (q.value(4).isNull())
            continue;
        ProdutoLido &p = porCodigo[codigo][q.value(4).toInt()];
        if (p.produto == 0) {
            p.produto = q.value(4).toInt();
            p.unidade = q.value(5).toString();
            p.estoqueAnterior = q.value(3).toDouble();
        }
        p.quantidade += q.value(2).toDouble();
    }
    if (escolhidas == 0) {
        out.semItens = true;
        return out;
    }
    for (const auto &[codigo, produtos] : porCodigo) {
        if (produtos.size() > 1) {
            out.codigosAmbiguos.append(codigo);
            continue;
        }
        const ProdutoLido &p = produtos.begin()->second;
        MovimentaEstoque(db, company, filial, p.produto, p.unidade, u"F"_s, p.quantidade,
                         HistoricoFechamentoInventario(p.estoqueAnterior), userNickname,
                         u"0"_s, u"N"_s, u"S"_s);
        db.exec(u"UPDATE US_ItensInventario SET InvFlg = '2' WHERE InvID = ? AND InvFlg = '3'"
                " AND InvCodBar = ?"_s,
                {invId, codigo});
        ++out.movimentos;
    }
    tx.commit();
    return out;
}

bool ConsProAtualizado(db::Database &db, int invId)
{
    return db.scalar(u"SELECT COUNT(*) FROM US_ItensInventario WHERE InvID = ? AND InvFlg = '2'"_s,
                     {invId})
               .toInt() > 0;
}

bool ExcluiUS_Inventario(db::Database &db, int company, int invId)
{
    db::Transaction tx(db);
    QSqlQuery header = db::lockRows(
        db, u"SELECT InvID FROM US_Inventario WHERE InvID = ? AND COD_EMP = ?"_s,
        {invId, company});
    if (!header.next() || ConsProAtualizado(db, invId))
        return false;
    db.exec(u"DELETE FROM US_ItensInventario WHERE InvID = ?"_s, {invId});
    db.exec(u"DELETE FROM US_Inventario WHERE InvID = ?"_s, {invId});
    tx.commit();
    return true;
}

QList<ItemInventario> FotografaItensInventario(db::Database &db, int invId)
{
    QList<ItemInventario> out;
    QSqlQuery q = db.exec(u"SELECT InvSeq, InvCodBar, InvQtd, InvFlg, InvEtq FROM"
                          " US_ItensInventario WHERE InvID = ? ORDER BY InvSeq"_s,
                          {invId});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble(),
                    q.value(3).toString(), q.value(4).toDouble()});
    return out;
}

void CanceAltUS_ItensInventario(db::Database &db, int invId, const QList<ItemInventario> &itens)
{
    db::Transaction tx(db);
    lockCabecalho(db, invId);
    db.exec(u"DELETE FROM US_ItensInventario WHERE InvID = ?"_s, {invId});
    for (const ItemInventario &i : itens)
        db.exec(u"INSERT INTO US_ItensInventario (InvID, InvSeq, InvCodBar, InvQtd, InvFlg,"
                " InvEtq) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {invId, i.seq, i.codigoBarras, i.quantidade, i.flag, i.estoque});
    tx.commit();
}

} // namespace tarvo::stock
