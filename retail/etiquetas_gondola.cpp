/*
 * Prints shelf labels for the marked rows of a grid, using a chosen branch, layout and price list.
 * Free functions read those choices from the database and turn product codes into label documents;
 * ControladorEtiquetas keeps the current choice, the rows and the cursor. The Fill methods take
 * the first entry found as the current choice, and a branch of -1 makes the layout and price list
 * readers return nothing. Marks live in a list parallel to the rows, so a new row set needs a new
 * mark list, and Save and Restore carry marks and cursor across by key. DoPrint runs the whole
 * cycle: collect, reserve, print, reload and restore.
 */
#include "retail/etiquetas_gondola.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "logistics/etiqueta_gondola.h"
#include "logistics/impressao_etiquetas.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// A null value becomes an empty string, so flag tests such as == "S" read null as "no".
QString textoGondola(const QVariant &v)
{
    return v.toString().trimmed();
}

// Codes 7 and 12 give "7,12". The result is placed in filter text unquoted, which holds because
// the input is integers only. An empty list gives an empty string, so callers pass at least one
// code.
QString listaCodigosGondola(const QList<int> &codigos)
{
    QStringList partes;
    partes.reserve(codigos.size());
    for (int c : codigos)
        partes.append(QString::number(c));
    return partes.join(u',');
}

const QString kTrabalhoEtiquetas = u"Etiquetas de Gôndola"_s;

} // namespace

// Only "S" in HABVISFIL narrows the result to the branches listed for the user in
// TUSUARIOS_VISFILIAL; with another value the company's branches all come back.
db::RowSet FN_ERP_FILIAIS_USUARIO(db::Database &db, int COD_EMP, int COD_USER)
{
    const QString visibilidade = textoGondola(db.scalar(
        u"SELECT HABVISFIL FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
        {COD_EMP, COD_USER}));
    QString sql = u"SELECT D.COD_EMP, D.COD_DIV FROM TDIVISAO D WHERE D.COD_EMP = ?"_s;
    QVariantList params{COD_EMP};
    if (visibilidade == u"S"_s) {
        sql += u" AND D.COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL"
               " WHERE COD_EMP = ? AND COD_USER = ?)"_s;
        // Appended after the first COD_EMP because the parameters bind by position and the
        // subquery's two placeholders come last.
        params << COD_EMP << COD_USER;
    }
    sql += u" ORDER BY D.COD_DIV"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

// Reads the pending and the already printed labels of one origin and merges them in memory,
// marking each row "I" or "R" by the table it came from.
db::RowSet FN_ERP_IMPRESSAO_ETIQUETAS(db::Database &db, int COD_EMP, int COD_DIV,
                                      const QString &ORIGEM)
{
    db::RowSet out;
    // The order here is a contract with the row built below, which is filled by position: an
    // inserted column must be inserted in both, and the sort's indices 2 (COD_LOTE) and 9 (ITEM)
    // adjusted.
    out.columns = QStringList{u"COD_EMP"_s,           u"COD_DIV"_s,
                              u"COD_LOTE"_s,          u"DATA_CADASTRO"_s,
                              u"DATA_HORA_CADASTRO"_s, u"COD_USER_CADASTRO"_s,
                              u"NOME_USER_CADASTRO"_s, u"COD_ORIGEM"_s,
                              u"DESCR_ORIGEM"_s,      u"ITEM"_s,
                              u"COD_PROD"_s,          u"DESCR_PROD"_s,
                              u"EAN"_s,               u"COD_LISTA_PRECO"_s,
                              u"DESCR_LISTA_PRECO"_s, u"VALOR"_s,
                              u"TIPO"_s,              u"DESCR_TIPO"_s};
    const struct {
        const char16_t *tabela;
        const char16_t *valor;
        const char16_t *tipo;
        const char16_t *descricao;
    } fontes[] = {{u"CE_LOTE_ETIQUETASGOND_PEND", u"VR_VENDA", u"I", u"Impressão"},
                  {u"CE_LOTE_ETIQUETASGOND_IMP", u"VR_VENDA_IMP", u"R", u"Reimpressão"}};
    for (const auto &f : fontes) {
        // Table and column names come from the list above, never from input.
        QSqlQuery q = db.exec(
            u"SELECT L.COD_EMP, L.COD_DIV, L.COD_LOTE, L.CADASTRO_DT_HORA, "
            "L.CADASTRO_USUARIO_COD, L.CADASTRO_USUARIO_NOME, L.ORIGEM, L.ORIGEM_DESC, L.SEQ, "
            "L.COD_PROD, P.DESCRICAO, P.PROCODBAR, L.COD_LSTPRC, LP.DESCRICAO, L.%2 FROM %1 L "
            "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = L.COD_EMP AND P.COD_PROD = L.COD_PROD "
            "LEFT JOIN VD_LISTAPRECO LP ON LP.COD_EMP = L.COD_EMP AND LP.COD_LSTPRC = "
            "L.COD_LSTPRC WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.ORIGEM = ?"_s.arg(
                QString::fromUtf16(f.tabela), QString::fromUtf16(f.valor)),
            {COD_EMP, COD_DIV, ORIGEM});
        while (q.next()) {
            // One timestamp feeds two columns, the date alone and the full value; a missing
            // timestamp leaves the date null.
            const QDateTime quando = q.value(3).toDateTime();
            out.rows.append(QVariantList{
                q.value(0), q.value(1), textoGondola(q.value(2)),
                quando.isValid() ? QVariant(quando.date()) : QVariant(), q.value(3), q.value(4),
                textoGondola(q.value(5)), textoGondola(q.value(6)), textoGondola(q.value(7)), q.value(8), q.value(9),
                textoGondola(q.value(10)), textoGondola(q.value(11)), textoGondola(q.value(12)), textoGondola(q.value(13)),
                q.value(14), QString::fromUtf16(f.tipo), QString::fromUtf16(f.descricao)});
        }
    }
    // Lots compare as text, so "10" comes before "9", while items compare as numbers. For the same
    // lot and item the stable sort keeps the reading order: pending first, then reprint.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const auto &a, const auto &b) {
        return std::pair(a[2].toString(), a[9].toInt()) < std::pair(b[2].toString(), b[9].toInt());
    });
    return out;
}

// Code 3, name "Centro" and integration " A1 " give "3 - Centro (A1)"; a blank integration code
// drops the parentheses.
QString FilialEtiqueta::caption() const
{
    QString c = QString::number(codigo) + u" - "_s + razaoSocial;
    if (!integracao.trimmed().isEmpty())
        c += u" ("_s + integracao.trimmed() + u')';
    return c;
}

// A user of -1 gets no branches and no query is run. The order is that of FN_ERP_FILIAIS_USUARIO,
// which decides the branch FillDivisions selects first.
QList<FilialEtiqueta> FiliaisEtiquetas(db::Database &db, int empresa, int usuario)
{
    QList<FilialEtiqueta> out;
    if (usuario == -1)
        return out;
    const db::RowSet visiveis = FN_ERP_FILIAIS_USUARIO(db, empresa, usuario);
    for (const QVariantList &r : visiveis.rows) {
        QSqlQuery q = db.exec(u"SELECT RAZAO_SOCIAL, COD_DIV_INTEGRACAO FROM TDIVISAO"
                              " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                              {empresa, r.value(1)});
        if (q.next())
            out.append({r.value(1).toInt(), textoGondola(q.value(0)), textoGondola(q.value(1))});
    }
    return out;
}

QList<LayoutGondola> LayoutsGondola(db::Database &db, int empresa, int filial)
{
    QList<LayoutGondola> out;
    if (filial == -1)
        return out;
    QSqlQuery q = db.exec(u"SELECT COD_LAYOUT, NOME_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE"
                          " TIPO_ETIQUETA = 3 AND COD_EMP = ? AND COD_DIV = ? ORDER BY COD_LAYOUT"_s,
                          {empresa, filial});
    while (q.next())
        out.append({q.value(0).toInt(), textoGondola(q.value(1))});
    return out;
}

// DISTINCT is needed because several tills may share a price list. Inactive lists are returned
// too, with their flag, and a till whose list is not in VD_LISTAPRECO contributes nothing.
QList<ListaPrecoEtiqueta> ListasPrecoCaixas(db::Database &db, int empresa, int filial)
{
    QList<ListaPrecoEtiqueta> out;
    if (filial == -1)
        return out;
    QSqlQuery q = db.exec(
        u"SELECT DISTINCT C.COD_LSTPRC, L.DESCRICAO, L.ATIVO FROM PV_CAIXAS C JOIN VD_LISTAPRECO L"
        " ON L.COD_EMP = C.COD_EMP AND L.COD_LSTPRC = C.COD_LSTPRC"
        " WHERE C.COD_EMP = ? AND C.COD_DIV = ? ORDER BY C.COD_LSTPRC"_s,
        {empresa, filial});
    while (q.next())
        out.append({textoGondola(q.value(0)), textoGondola(q.value(1)), textoGondola(q.value(2)) == u"S"_s});
    return out;
}

QString ImpressoraEtiquetasGondola(db::Database &db, int empresa, int usuario)
{
    return textoGondola(db.scalar(u"SELECT PATHPRINTER_ETIQ_CODEBAR_UA FROM TUSUARIOS"
                           " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                           {empresa, usuario}));
}

QString FiltroEtiquetasGondola(const QList<int> &codigos)
{
    return u"AND PROD.COD_PROD IN ("_s + listaCodigosGondola(codigos) + u')';
}

// Splits the codes, in order and with duplicates kept, so that each slice's filter text stays
// within limite characters. The fixed text takes 23: with a limit of 27, codes 7, 12, 5 give
// {7,12} (27 characters) and {5}, since all three would need 29.
QList<QList<int>> FatiasEtiquetasGondola(const QList<int> &codigos, int limite)
{
    QList<QList<int>> fatias;
    QList<int> atual;
    for (int c : codigos) {
        QList<int> com = atual;
        com.append(c);
        // The emptiness test lets a single code that exceeds the limit by itself form its own
        // slice; without it an empty slice would be emitted.
        if (!atual.isEmpty() && FiltroEtiquetasGondola(com).size() > limite) {
            fatias.append(atual);
            atual = {c};
        } else {
            atual = std::move(com);
        }
    }
    if (!atual.isEmpty())
        fatias.append(atual);
    return fatias;
}

// Each slice becomes a separate document handed to saida. An exception in a later slice does not
// recall the documents already handed over.
void ImprimeEtiquetasGondola(db::Database &db, int empresa, int filial, const QString &layout,
                             const QString &lista, const QList<int> &codigos,
                             const QString &impressora, const SaidaEtiquetasGondola &saida)
{
    logistics::LayoutEtiquetaCarregado carregado;
    // The layout is resolved and loaded once, before the first slice, so a missing layout fails
    // before anything is output. It is looked up by name, and the lowest code wins when names
    // repeat.
    try {
        const QVariant codigo = db.scalar(
            u"SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND COD_DIV = ?"
            " AND NOME_LAYOUT = ? AND TIPO_ETIQUETA = 3 ORDER BY COD_LAYOUT"_s,
            {empresa, filial, layout});
        if (codigo.isNull())
            throw Error(u"Layout \"%1\" não encontrado."_s.arg(layout));
        carregado = logistics::CarregaLayoutEtiqueta(
            db, codigo.toInt(), static_cast<int>(logistics::TipoEtiqueta::Gondola), empresa);
    } catch (const std::exception &e) {
        throw Error(u"Houve um erro ao imprimir as etiquetas.\n"_s + errorMessage(e));
    }
    for (const QList<int> &fatia : FatiasEtiquetasGondola(codigos)) {
        const db::RowSet dados = logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA(
            db, {.PCOD_EMP = empresa,
                 .PCOD_PROD = 0,
                 .PCOD_LSTPRC = lista,
                 .PTIPO = 0,
                 .PFILTRO_POR = 0,
                 .PFILTRO_CODIGOS = u'(' + listaCodigosGondola(fatia) + u')'});
        const report::Document etiquetas = logistics::MontaEtiquetasLayout(
            carregado.design, static_cast<int>(logistics::TipoEtiqueta::Gondola), dados);
        if (saida)
            saida(etiquetas, impressora, kTrabalhoEtiquetas);
    }
}

// --- ControladorEtiquetas -------------------------------------------------------------------

ControladorEtiquetas::ControladorEtiquetas(db::Database &db, int empresa, int usuario,
                                           QStringList chaves, QString colunaCodigo,
                                           SaidaEtiquetasGondola saida)
    : db_(db), empresa_(empresa), usuario_(usuario),
      impressora_(ImpressoraEtiquetasGondola(db, empresa, usuario)), saida_(std::move(saida)),
      chaves_(std::move(chaves)), colunaCodigo_(std::move(colunaCodigo))
{
}

// With no branch the list still holds one item, a message, so its length is not the number of
// branches; filial_ is -1 in that case.
QStringList ControladorEtiquetas::FillDivisions(int usuario)
{
    filiais_ = FiliaisEtiquetas(db_, empresa_, usuario);
    if (filiais_.isEmpty()) {
        filial_ = -1;
        return {u"Nenhuma filial disponível"_s};
    }
    filial_ = filiais_.first().codigo;
    QStringList itens;
    for (const FilialEtiqueta &f : filiais_)
        itens.append(f.caption());
    return itens;
}

QStringList ControladorEtiquetas::FillLayouts(int filial)
{
    layouts_ = LayoutsGondola(db_, empresa_, filial);
    if (layouts_.isEmpty()) {
        layout_.clear();
        return {u"Nenhum layout de impressão disponível"_s};
    }
    // The name is kept rather than the code or the caption, because ImprimeEtiquetasGondola
    // searches by NOME_LAYOUT.
    layout_ = layouts_.first().nome;
    QStringList itens;
    for (const LayoutGondola &l : layouts_)
        itens.append(QString::number(l.codigo) + u" - "_s + l.nome);
    return itens;
}

QStringList ControladorEtiquetas::FillPriceLists(int filial)
{
    listas_ = ListasPrecoCaixas(db_, empresa_, filial);
    if (listas_.isEmpty()) {
        lista_.clear();
        return {u"Nenhuma lista de preço disponível"_s};
    }
    lista_ = listas_.first().codigo;
    QStringList itens;
    for (const ListaPrecoEtiqueta &l : listas_)
        itens.append(l.codigo + u" - "_s + l.descricao);
    return itens;
}

// Positions come from the current linhas_, even for a row saved from the previous set. Restore
// therefore relies on both sets having their key columns in the same places.
QVariant ControladorEtiquetas::valor(const QVariantList &linha, const QString &coluna) const
{
    return linha.value(linhas_.columnIndex(coluna));
}

// Values are compared as text, so the same number held in different variant types still matches.
// With no key columns every key is empty and equal, which is why Restore tests chaves_ first.
QVariantList ControladorEtiquetas::chave(const QVariantList &linha) const
{
    QVariantList k;
    for (const QString &c : chaves_)
        k.append(valor(linha, c).toString());
    return k;
}

void ControladorEtiquetas::marca(int linha, bool marcada)
{
    if (linha >= 0 && linha < marcas_.size())
        marcas_[linha] = marcada;
}

void ControladorEtiquetas::marcaTodas(bool marcada)
{
    std::fill(marcas_.begin(), marcas_.end(), marcada);
}

// With todas the marks are ignored, but MantemLinha still decides. Whole rows are copied so they
// outlive a replacement of linhas_, and codigos follows linhas entry by entry, repeated products
// included.
MarcasEtiquetas ControladorEtiquetas::Save(bool todas, int filtro) const
{
    MarcasEtiquetas m;
    m.posicao = posicao_;
    if (posicao_ >= 0 && posicao_ < linhas_.rows.size())
        m.chavePosicao = chave(linhas_.rows[posicao_]);
    const qsizetype colCodigo = linhas_.columnIndex(colunaCodigo_);
    for (qsizetype i = 0; i < linhas_.rows.size(); ++i) {
        const QVariantList &l = linhas_.rows[i];
        if ((todas || marcas_.value(i)) && MantemLinha(l, filtro)) {
            m.linhas.append(l);
            m.codigos.append(l.value(colCodigo).toInt());
        }
    }
    return m;
}

// Only adds marks and never clears one. Every row sharing a saved key is marked, while the cursor
// goes to the first match.
void ControladorEtiquetas::Restore(const MarcasEtiquetas &m)
{
    // Without key columns a row cannot be found again: the query gives every row its mark.
    if (!chaves_.isEmpty()) {
        for (const QVariantList &salva : m.linhas) {
            const QVariantList k = chave(salva);
            for (qsizetype i = 0; i < linhas_.rows.size(); ++i)
                if (chave(linhas_.rows[i]) == k)
                    marcas_[i] = true;
        }
    }
    int achada = -1;
    if (!chaves_.isEmpty() && !m.chavePosicao.isEmpty())
        for (qsizetype i = 0; i < linhas_.rows.size() && achada < 0; ++i)
            if (chave(linhas_.rows[i]) == m.chavePosicao)
                achada = int(i);
    if (achada < 0) {
        // A row that disappeared leaves the cursor on the row above where it was.
        const int acima = m.posicao - 1;
        // A cursor at 4 moves to 3, or to 2 if only three rows remain; from 0 it stays at 0.
        achada = acima < 0 ? 0 : std::min<int>(acima, int(linhas_.rows.size()) - 1);
    }
    posicao_ = linhas_.rows.isEmpty() ? -1 : achada;
}

void ControladorEtiquetas::SetDatasetRecords(const db::RowSet &linhas)
{
    // Must run before linhas_ is replaced, since it reads the old rows against the old marks. The
    // new mark list must in turn be sized before Restore, which writes into it by index.
    const MarcasEtiquetas antes = Save(false, 0);
    linhas_ = linhas;
    marcas_ = QList<bool>(linhas_.rows.size(), chaves_.isEmpty());
    Restore(antes);
}

void ControladorEtiquetas::DoPrint(bool todas, bool valida)
{
    if (valida && !BeforeDoPrint())
        return;
    // What Reserva returns, not what Save collected, is printed, reported and restored.
    MarcasEtiquetas marcas = Reserva(Save(todas, 1));
    bool sucesso = true;
    // With no codes printing is skipped and sucesso stays true; the steps after it still run.
    if (!marcas.codigos.isEmpty()) {
        try {
            ImprimeEtiquetasGondola(db_, empresa_, filial_, layout_, lista_, marcas.codigos,
                                    impressora_, saida_);
        } catch (const std::exception &e) {
            // The error is shown and not rethrown, so AfterDoPrint learns of the failure through
            // sucesso and the reload still happens.
            MensagemSistema(errorMessage(e), u"E"_s);
            sucesso = false;
        }
    }
    AfterDoPrint(sucesso, marcas);
    LoadDataset();
    // Comes after LoadDataset because marks belong to the loaded rows. With key columns, rows
    // printed through todas also come back marked if they are still present.
    Restore(marcas);
    if (OnAfterPrint)
        OnAfterPrint();
}

} // namespace tarvo::retail
