/*
 * Keeps the order of customers within a seller's day and prints it. A day is stored trimmed and in
 * capitals but always compared in folded form, so the SQL side and the bound value must both go
 * through the folding helpers. Additions and moves take their position from the same locked
 * numbering, inside their own transaction, and leave without a commit when a rule refuses them.
 * The editable list saves through its dataset, with the visit-type check hooked before each post.
 * The print takes rows from a query and lays them out by column name, so the query's column names
 * and the layout table must agree.
 */
#include "commercial/roteiro_visita.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/server_functions.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"

#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Never returns, because the abort leaves by exception. The check that calls it relies on this:
// the statements after a refusal run only for accepted values.
[[noreturn]] void recusa(const char *message)
{
    MensagemSistema(text(message), text("I"));
    db::Abort();
}

// VISITA compared without regard to case (and accents): both sides folded the same way.
QString visitaIgual(db::Database &db, const QString &column)
{
    // The condition holds one placeholder, and the callers append it after their other conditions,
    // so the folded day from dia() must be the last value bound.
    return db.dialect().foldExpression(column) + text(" = ?");
}

QString dia(const QString &day)
{
    return db::foldText(day.trimmed());
}

// Route rows of one seller's day, from the print's and the list's point of view.
const char *const colunasCliente =
    "C.NOME_FANTASIA, C.ENDERECO, C.NUMERO, C.COMPLEMENTO, C.BAIRRO, C.CEP, C.UF, C.ATIVO, "
    "C.SITE, C.TELEFONES, D.DESCRICAO AS CIDADE";

} // namespace

// Built once and returned by reference. An index here stands for the same day in PaginasRoteiro,
// so an entry added or moved in one list needs the same change in the other.
const QStringList &DiasRoteiro()
{
    static const QStringList dias{text("SEGUNDA-FEIRA"), text("TERÇA-FEIRA"), text("QUARTA-FEIRA"),
                                  text("QUINTA-FEIRA"),  text("SEXTA-FEIRA"), text("SÁBADO"),
                                  text("DOMINGO"),       text("TELEFONE"),    text("INTERNO")};
    return dias;
}

const QStringList &PaginasRoteiro()
{
    static const QStringList paginas{
        text("Segunda-Feira"), text("Terça-Feira"), text("Quarta-Feira"),
        text("Quinta-Feira"),  text("Sexta-Feira"), text("Sábado"),
        text("Domingo"),       text("Telefone"),    text("Interno")};
    return paginas;
}

void VerificaRoteiroVisita(db::Dataset &rota)
{
    db::Field &tipo = rota.FieldByName(text("TIPO_VISITA"));
    db::Field &semana = rota.FieldByName(text("SEMANA"));
    db::Field &parImpar = rota.FieldByName(text("SEMANA_PAR_IMPAR"));
    // A missing type is treated as weekly, like 0. Both week fields are cleared so that values
    // typed under another type are not saved with the row.
    if (tipo.IsNull() || tipo.AsInteger() == 0) {
        semana.Clear();
        parImpar.Clear();
        return;
    }
    if (tipo.AsInteger() == 1) {
        // 0 is a choice (even weeks): only a missing value is empty.
        if (parImpar.IsNull())
            recusa("Informe em quais semanas a visita quinzenal ocorrerá!");
        // Cleared only after the refusal above had its chance, so a refused record keeps what the
        // user typed.
        semana.Clear();
    } else if (tipo.AsInteger() == 2) {
        // Unlike the even/odd choice, 0 means nothing was chosen here, so null and 0 get the same
        // message.
        if (semana.IsNull() || semana.AsInteger() == 0)
            recusa("Informe a semana da visita antes de prosseguir!");
        if (semana.AsInteger() > 6)
            recusa("A semana não pode ser maior que 6!");
        parImpar.Clear();
    }
}

void PreparaListaRoteiro(db::Dataset &rota)
{
    rota.setName(text("adoqryRotVisAjuste"));
    // The customer and city joins are outer joins, so a route row stays in the list even when its
    // customer or city is not found. COD_CLI settles the order of rows that share a position.
    rota.setSql(text("SELECT R.SEQ_ATEND, C.NOME_FANTASIA, C.ENDERECO, C.COMPLEMENTO, C.BAIRRO, "
                     "C.CEP, C.UF, C.ATIVO, R.TIPO_VISITA, R.SEMANA_PAR_IMPAR, R.SEMANA, "
                     "R.COD_EMP, R.COD_VEND, R.COD_CLI, R.VISITA, C.NUMERO, C.SITE, C.TELEFONES, "
                     "D.DESCRICAO AS CIDADE "
                     "FROM TROTEIRO_VISITA R LEFT JOIN TCLIENTES C "
                     "ON C.COD_EMP = R.COD_EMP AND C.COD_CLI = R.COD_CLI "
                     "LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE "
                     "WHERE R.COD_EMP = :COD_EMP AND R.COD_VEND = :COD_VEND AND "
                     "tarvo_fold(R.VISITA) = :VISITA ORDER BY R.SEQ_ATEND, R.COD_CLI"));
    rota.setUpdateTable(text("TROTEIRO_VISITA"));
    // The four columns together identify a route row, since a customer can be on several days of
    // the same seller. They must stay in the SELECT although the list does not show them.
    rota.setKeyFields(text("COD_EMP;COD_VEND;COD_CLI;VISITA"));
    // The city's name, not the customer's city code of the same name.
    if (!rota.FindField(text("CIDADE")))
        rota.addField(text("CIDADE"), db::FieldType::String, db::FieldKind::Data, 30);
    // Runs the visit-type check on each post made through this dataset; the direct SQL of the
    // functions below does not pass through it.
    rota.BeforePost = VerificaRoteiroVisita;
    rota.AfterOpen = [](db::Dataset &d) {
        static const QList<std::pair<const char *, const char *>> titulos{
            {"SEQ_ATEND", "Seq."},
            {"NOME_FANTASIA", "Nome"},
            {"ENDERECO", "Endereço"},
            {"COMPLEMENTO", "Complemento"},
            {"BAIRRO", "Bairro"},
            {"CEP", "CEP"},
            {"UF", "UF"},
            {"ATIVO", "Ativo"},
            {"TIPO_VISITA", "Tipo da Visita"},
            {"SEMANA_PAR_IMPAR", "Semana"},
            {"SEMANA", "Nº Semana"}};
        static const QStringList editaveis{text("SEQ_ATEND"), text("TIPO_VISITA"),
                                           text("SEMANA_PAR_IMPAR"), text("SEMANA")};
        // Hides every column and locks those outside the editable set; the next loop then shows
        // only the titled ones. Key columns and the city therefore stay hidden and read-only.
        for (int i = 0; i < d.FieldCount(); ++i) {
            db::Field &f = d.Fields(i);
            f.SetVisible(false);
            // The customer's columns (ATIVO among them) are not the route's: read-only on
            // every day.
            f.SetReadOnly(!editaveis.contains(f.FieldName().toUpper()));
        }
        for (const auto &[campo, titulo] : titulos) {
            db::Field &f = d.FieldByName(text(campo));
            f.SetVisible(true);
            f.SetDisplayLabel(text(titulo));
        }
    };
}

void AbreListaRoteiro(db::Dataset &rota, int company, int seller, const QString &day)
{
    // Closed first so that the same dataset can be reused for another seller or day.
    // PreparaListaRoteiro must have run before, because the three parameters come from its SQL.
    rota.Close();
    rota.ParamByName(text("COD_EMP")).SetValue(company);
    rota.ParamByName(text("COD_VEND")).SetValue(seller);
    rota.ParamByName(text("VISITA")).SetValue(dia(day));
    rota.Open();
}

int ProximaSeqAtend(db::Database &db, int company, int seller, const QString &day)
{
    // Two workstations adding to the same day must not take the same position.
    db::lockCounter(db, text("NUMERACAO"), text("TROTEIRO_VISITA.SEQ_ATEND"));
    // Gaps are not filled: positions 1, 2 and 7 give 8. COALESCE turns the null maximum of an
    // empty day into 0, so the first position is 1.
    return db
        .scalar(text("SELECT COALESCE(MAX(SEQ_ATEND), 0) + 1 FROM TROTEIRO_VISITA "
                     "WHERE COD_EMP = ? AND COD_VEND = ? AND ") +
                    visitaIgual(db, text("VISITA")),
                {company, seller, dia(day)})
        .toInt();
}

ResultadoAdicao AdicionaClienteRoteiro(db::Database &db, int company, int seller, int customer,
                                       const QString &day)
{
    db::Transaction tx(db);
    // Any of the three seller slots is enough to add the customer, while the print with a route
    // tests only the first, VENDEDOR.
    const bool doVendedor =
        db.scalar(text("SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ? AND "
                       "(VENDEDOR = ? OR VENDEDOR2 = ? OR VENDEDOR3 = ?)"),
                  {company, customer, seller, seller, seller})
            .toInt() > 0;
    if (!doVendedor)
        return ResultadoAdicao::NaoPertence;
    // Taken before the duplicate check: the numbering lock makes a second workstation wait, so it
    // then sees a row that the first has just committed.
    const int seq = ProximaSeqAtend(db, company, seller, day);
    const bool jaExiste =
        db.scalar(text("SELECT COUNT(*) FROM TROTEIRO_VISITA WHERE COD_EMP = ? AND COD_VEND = ? "
                       "AND COD_CLI = ? AND ") +
                      visitaIgual(db, text("VISITA")),
                  {company, seller, customer, dia(day)})
            .toInt() > 0;
    if (jaExiste)
        return ResultadoAdicao::JaAdicionado;
    // A new row starts as weekly (0), the type that needs neither week field, so leaving both out
    // agrees with VerificaRoteiroVisita. The day is written in capitals, so a page name such as
    // "Terça-Feira" is stored as "TERÇA-FEIRA".
    db.exec(text("INSERT INTO TROTEIRO_VISITA (COD_EMP, COD_VEND, COD_CLI, VISITA, SEQ_ATEND, "
                 "TIPO_VISITA) VALUES (?, ?, ?, ?, ?, 0)"),
            {company, seller, customer, day.trimmed().toUpper(), seq});
    tx.commit();
    return ResultadoAdicao::Adicionado;
}

void TrocaSeqAtend(db::Database &db, int company, int seller, const QString &day,
                   PosicaoRoteiro primeiro, PosicaoRoteiro segundo)
{
    db::Transaction tx(db);
    // Each row changes only while it still holds the position the caller read.
    const auto move = [&](const PosicaoRoteiro &de, int para) {
        QSqlQuery q = db.exec(text("UPDATE TROTEIRO_VISITA SET SEQ_ATEND = ? WHERE COD_EMP = ? "
                                   "AND COD_VEND = ? AND COD_CLI = ? AND SEQ_ATEND = ? AND ") +
                                  visitaIgual(db, text("VISITA")),
                              {para, company, seller, de.cliente, de.seq, dia(day)});
        if (q.numRowsAffected() != 1)
            throw Error(text("O roteiro foi alterado por outro usuário. Pesquise novamente."));
    };
    // With customer A at 2 and B at 5, A goes to 5 and then B, still required to be at 5, goes to
    // 2. Both rows hold 5 for a moment; the customer code in the WHERE keeps them apart.
    move(primeiro, segundo.seq);
    move(segundo, primeiro.seq);
    tx.commit();
}

ResultadoMovimento MoveAtendimento(db::Database &db, int company, int seller, int customer,
                                   const QString &atual, const QString &novo)
{
    // Compared folded, so "Sábado" and "SÁBADO" are the same day. Without this test the search for
    // an existing row would find the customer's own row and answer JaExiste.
    if (dia(atual) == dia(novo))
        return ResultadoMovimento::MesmoDia;
    db::Transaction tx(db);
    const bool jaExiste =
        db.scalar(text("SELECT COUNT(*) FROM TROTEIRO_VISITA WHERE COD_EMP = ? AND COD_VEND = ? "
                       "AND COD_CLI = ? AND ") +
                      visitaIgual(db, text("VISITA")),
                  {company, seller, customer, dia(novo)})
            .toInt() > 0;
    if (jaExiste)
        return ResultadoMovimento::JaExiste;
    // The position is counted in the new day: a row at 3 moved to a day whose highest position is
    // 5 becomes 6. Only the day and the position are updated, so the visit type and week settings
    // go along unchanged.
    const int seq = ProximaSeqAtend(db, company, seller, novo);
    QSqlQuery q = db.exec(text("UPDATE TROTEIRO_VISITA SET VISITA = ?, SEQ_ATEND = ? WHERE "
                               "COD_EMP = ? AND COD_VEND = ? AND COD_CLI = ? AND ") +
                              visitaIgual(db, text("VISITA")),
                          {novo.trimmed().toUpper(), seq, company, seller, customer, dia(atual)});
    // No matching row means the customer has left the current day since the caller read it; the
    // exception prevents a move reported as done.
    if (q.numRowsAffected() != 1)
        throw Error(text("O roteiro foi alterado por outro usuário. Pesquise novamente."));
    tx.commit();
    return ResultadoMovimento::Movido;
}

void RemoveRoteiro(db::Database &db, int company, int seller, int customer, const QString &day)
{
    db::Transaction tx(db);
    // Removing a row that is already gone is not an error. The remaining positions are not
    // renumbered: 1, 2, 3 without the second stays 1, 3.
    db.exec(text("DELETE FROM TROTEIRO_VISITA WHERE COD_EMP = ? AND COD_VEND = ? AND COD_CLI = ? "
                 "AND ") +
                visitaIgual(db, text("VISITA")),
            {company, seller, customer, dia(day)});
    tx.commit();
}

db::RowSet RoteiroImpressao(db::Database &db, int company, int seller, bool comRota,
                            const QString &day)
{
    QSqlQuery q;
    // The customer join is an inner one, so a route row without its customer is not printed; a
    // missing city only leaves the city empty.
    if (comRota) {
        q = db.exec(text("SELECT R.SEQ_ATEND, R.COD_CLI, ") + text(colunasCliente) +
                        text(" FROM TROTEIRO_VISITA R JOIN TCLIENTES C ON C.COD_EMP = R.COD_EMP "
                             "AND C.COD_CLI = R.COD_CLI LEFT JOIN TCIDADES D ON "
                             "D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE "
                             "WHERE R.COD_EMP = ? AND R.COD_VEND = ? AND C.VENDEDOR = ? AND ") +
                        visitaIgual(db, text("R.VISITA")) +
                        text(" ORDER BY R.SEQ_ATEND, R.COD_CLI"),
                    {company, seller, seller, dia(day)});
    } else {
        // The day is ignored here: a route row of this seller on any day excludes the customer.
        // The typed null stands in for SEQ_ATEND so that both queries return the same columns and
        // one layout serves them.
        q = db.exec(text("SELECT CAST(NULL AS INTEGER) AS SEQ_ATEND, C.COD_CLI, ") +
                        text(colunasCliente) +
                        text(" FROM TCLIENTES C LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP "
                             "AND D.COD_CID = C.CIDADE WHERE C.COD_EMP = ? AND C.VENDEDOR = ? "
                             "AND NOT EXISTS (SELECT 1 FROM TROTEIRO_VISITA R WHERE "
                             "R.COD_EMP = C.COD_EMP AND R.COD_VEND = ? AND R.COD_CLI = C.COD_CLI) "
                             "ORDER BY C.COD_CLI"),
                    {company, seller, seller});
    }
    return db::RowSet::fromQuery(q);
}

report::Document MontaRoteiroVisitas(const db::RowSet &rows, const QString &vendedor,
                                     const QString &atendimento, const QDateTime &emissao)
{
    using report::Align;
    report::Font normal;
    normal.pointSize = 8;
    report::Font negrito = normal;
    negrito.bold = true;
    report::Font titulo = negrito;
    titulo.pointSize = 12;

    // Columns across the 277 mm of an A4 landscape page.
    struct Coluna {
        const char *titulo;
        const char *campo;
        double x;
        double largura;
    };
    // Each column starts 1 mm after the previous one ends (Cliente at 11 + 62 = 73, Endereço at
    // 74) and the last ends at 244 + 33 = 277, the page width in use. Widening one means shifting
    // those after it. The second text is the name under which the row loop must supply the value.
    static const Coluna colunas[] = {
        {"Seq.", "SEQ_ATEND", 0, 10},      {"Cliente", "CLIENTE", 11, 62},
        {"Endereço", "END", 74, 58},       {"Bairro", "BAIRRO", 133, 30},
        {"Cidade", "CIDADE", 164, 30},     {"UF", "UF", 195, 7},
        {"Ativo", "ATIVO", 203, 9},        {"Contato", "SITE", 213, 30},
        {"Telefone", "TELEFONES", 244, 33}};

    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    report::Band &cabecalho = r.pageHeader();
    cabecalho.height(24)
        .text(0, 0, text("[ Roteiro de Visitas ]"), titulo, Align::Center, 277)
        .text(0, 8, text("Vendedor: ") + vendedor, negrito)
        .text(120, 8, atendimento, negrito)
        .text(200, 8, text("Emissão: ") + emissao.toString(text("dd/MM/yyyy hh:mm")), normal)
        .pageNumber(240, 0, 37, text("Página: %1"), Align::Right, normal)
        .line(0, 14, 277, 14);
    // Headings and detail cells come from the same table, so they stay aligned.
    for (const Coluna &c : colunas)
        cabecalho.text(c.x, 16, text(c.titulo), negrito, Align::Left, c.largura);
    cabecalho.line(0, 21, 277, 21);
    report::Band &detalhe = r.detail();
    detalhe.height(5);
    for (const Coluna &c : colunas)
        detalhe.field(c.x, 0.5, c.largura, text(c.campo), QString(), Align::Left, normal);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        // Every query column is offered to the layout under its own name; CLIENTE and END do not
        // exist in the query and are composed below.
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        // The code is filled in before the name, so a "%1" inside a customer's name is not taken
        // as a placeholder. Code 12 and name "Bar" give "12 - Bar".
        row.insert(text("CLIENTE"), text("%1 - %2")
                                        .arg(rows.value(i, text("COD_CLI")).toInt())
                                        .arg(rows.value(i, text("NOME_FANTASIA")).toString()));
        // Trimming drops the separating blank when the street or the number is empty.
        row.insert(text("END"), (rows.value(i, text("ENDERECO")).toString() + text(" ") +
                                 rows.value(i, text("NUMERO")).toString())
                                    .trimmed());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::commercial
