/*
 * Keeps the tax code rows as constant arrays and writes them to the database in one transaction.
 * seedTabelasTributarias drives the work: it sends the two ICMS arrays through seedSituacoesIcms,
 * then walks the PIS/COFINS/IPI array and the states in loops of its own. A row is looked up by
 * its key before it is inserted, so a second run adds no duplicates. The states go one step
 * further, as codes still NULL in rows already present are filled in. No state is kept between
 * calls.
 */
#include "catalogue/tax_reference_tables.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QVariant>

namespace tarvo::catalogue {

namespace {

// The descriptions hold accented letters, which take two bytes in UTF-8; read as Latin-1, each
// would come out as two wrong characters. The codes are plain ASCII, so QLatin1String is enough
// for them.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A flag of the tables: 'S', 'N' or, with '-', no value (either is accepted).
QVariant flag(char value)
{
    // The empty QVariant reaches the table as NULL, which is how "either is accepted" is stored.
    // Any other character is stored as it stands, so a typing slip in the arrays would not be
    // caught here.
    return value == '-' ? QVariant() : QVariant(QString(QLatin1Char(value)));
}

// One layout serves both the CST and the CSOSN arrays, which lets seedSituacoesIcms fill either
// table.
struct SituacaoIcms {
    const char *cst;
    // The position decides the column, and the seeding reads positions 0 to 3, so the text needs
    // four characters. "SNSS" stores pICMS S, pRedBC N, pMVAST S and pICMSST S.
    const char *flags; // pICMS, pRedBC, pMVAST, pICMSST
    const char *descricao;
};

// Code 51 with "S-NN" requires the ICMS rate, leaves the base reduction open as NULL and marks
// both substitution columns N. Code 90 leaves all four open.
const SituacaoIcms cstsIcms[] = {
    {"00", "SNNN", "Tributada integralmente"},
    {"10", "SNSS", "Tributada e com cobrança do ICMS por substituição tributária"},
    {"20", "SSNN", "Com redução de base de cálculo"},
    {"30", "NNSS", "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
    {"40", "NNNN", "Isenta"},
    {"41", "NNNN", "Não tributada"},
    {"50", "NNNN", "Suspensão"},
    {"51", "S-NN", "Diferimento"},
    {"60", "NNNN", "ICMS cobrado anteriormente por substituição tributária"},
    {"70", "SSSS", "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {"90", "----", "Outras"},
};

// These three-digit codes go into a column that is also called CST, but in NF_CSOSN, so they never
// meet the two-digit codes above.
const SituacaoIcms csosns[] = {
    {"101", "SNNN", "Tributada pelo Simples Nacional com permissão de crédito"},
    {"102", "NNNN", "Tributada pelo Simples Nacional sem permissão de crédito"},
    {"103", "NNNN", "Isenção do ICMS no Simples Nacional para faixa de receita bruta"},
    {"201", "SNSS",
     "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por "
     "substituição tributária"},
    {"202", "NNSS",
     "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por "
     "substituição tributária"},
    {"203", "NNSS",
     "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS "
     "por substituição tributária"},
    {"300", "NNNN", "Imune"},
    {"400", "NNNN", "Não tributada pelo Simples Nacional"},
    {"500", "NNNN",
     "ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação"},
    {"900", "----", "Outros"},
};

// One entry can become more than one table row, because the table keeps a row for each direction.
struct SituacaoPisCofinsIpi {
    const char *imposto;
    const char *cst;
    // Each letter is stored as the TIPO of a separate row, so the text is a set of letters and not
    // a value to be stored whole.
    const char *tipos; // the directions the code serves: "S", "E" or "ES"
    char tributada;
    const char *descricao;
};

// A code is not unique by itself: 49 is an exit for PIS/COFINS and an entry for IPI. That is why
// the lookup key joins tax, code and direction.
const SituacaoPisCofinsIpi cstsPisCofinsIpi[] = {
    {"PIS/COFINS", "01", "S", 'S', "Operação tributável com alíquota básica"},
    {"PIS/COFINS", "02", "S", 'S', "Operação tributável com alíquota diferenciada"},
    {"PIS/COFINS", "03", "S", 'S',
     "Operação tributável com alíquota por unidade de medida de produto"},
    {"PIS/COFINS", "04", "S", 'N', "Operação tributável monofásica - revenda a alíquota zero"},
    {"PIS/COFINS", "05", "S", 'N', "Operação tributável por substituição tributária"},
    {"PIS/COFINS", "06", "S", 'N', "Operação tributável a alíquota zero"},
    {"PIS/COFINS", "07", "S", 'N', "Operação isenta da contribuição"},
    {"PIS/COFINS", "08", "S", 'N', "Operação sem incidência da contribuição"},
    {"PIS/COFINS", "09", "S", 'N', "Operação com suspensão da contribuição"},
    {"PIS/COFINS", "49", "S", '-', "Outras operações de saída"},
    {"PIS/COFINS", "50", "E", 'S',
     "Operação com direito a crédito - vinculada exclusivamente a receita tributada no mercado "
     "interno"},
    {"PIS/COFINS", "51", "E", 'S',
     "Operação com direito a crédito - vinculada exclusivamente a receita não tributada no "
     "mercado interno"},
    {"PIS/COFINS", "52", "E", 'S',
     "Operação com direito a crédito - vinculada exclusivamente a receita de exportação"},
    {"PIS/COFINS", "53", "E", 'S',
     "Operação com direito a crédito - vinculada a receitas tributadas e não-tributadas no "
     "mercado interno"},
    {"PIS/COFINS", "54", "E", 'S',
     "Operação com direito a crédito - vinculada a receitas tributadas no mercado interno e de "
     "exportação"},
    {"PIS/COFINS", "55", "E", 'S',
     "Operação com direito a crédito - vinculada a receitas não tributadas no mercado interno e "
     "de exportação"},
    {"PIS/COFINS", "56", "E", 'S',
     "Operação com direito a crédito - vinculada a receitas tributadas e não-tributadas no "
     "mercado interno e de exportação"},
    {"PIS/COFINS", "60", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada exclusivamente a receita tributada no "
     "mercado interno"},
    {"PIS/COFINS", "61", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada exclusivamente a receita não "
     "tributada no mercado interno"},
    {"PIS/COFINS", "62", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada exclusivamente a receita de "
     "exportação"},
    {"PIS/COFINS", "63", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada a receitas tributadas e "
     "não-tributadas no mercado interno"},
    {"PIS/COFINS", "64", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada a receitas tributadas no mercado "
     "interno e de exportação"},
    {"PIS/COFINS", "65", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada a receitas não tributadas no mercado "
     "interno e de exportação"},
    {"PIS/COFINS", "66", "E", 'S',
     "Crédito presumido - operação de aquisição vinculada a receitas tributadas e "
     "não-tributadas no mercado interno e de exportação"},
    {"PIS/COFINS", "67", "E", 'S', "Crédito presumido - outras operações"},
    {"PIS/COFINS", "70", "E", 'N', "Operação de aquisição sem direito a crédito"},
    {"PIS/COFINS", "71", "E", 'N', "Operação de aquisição com isenção"},
    {"PIS/COFINS", "72", "E", 'N', "Operação de aquisição com suspensão"},
    {"PIS/COFINS", "73", "E", 'N', "Operação de aquisição a alíquota zero"},
    {"PIS/COFINS", "74", "E", 'N', "Operação de aquisição sem incidência da contribuição"},
    {"PIS/COFINS", "75", "E", 'N', "Operação de aquisição por substituição tributária"},
    {"PIS/COFINS", "98", "E", '-', "Outras operações de entrada"},
    {"PIS/COFINS", "99", "ES", '-', "Outras operações"},
    {"IPI", "00", "E", 'S', "Entrada com recuperação de crédito"},
    {"IPI", "01", "E", 'N', "Entrada tributada com alíquota zero"},
    {"IPI", "02", "E", 'N', "Entrada isenta"},
    {"IPI", "03", "E", 'N', "Entrada não-tributada"},
    {"IPI", "04", "E", 'N', "Entrada imune"},
    {"IPI", "05", "E", 'N', "Entrada com suspensão"},
    {"IPI", "49", "E", '-', "Outras entradas"},
    {"IPI", "50", "S", 'S', "Saída tributada"},
    {"IPI", "51", "S", 'N', "Saída tributada com alíquota zero"},
    {"IPI", "52", "S", 'N', "Saída isenta"},
    {"IPI", "53", "S", 'N', "Saída não-tributada"},
    {"IPI", "54", "S", 'N', "Saída imune"},
    {"IPI", "55", "S", 'N', "Saída com suspensão"},
    {"IPI", "99", "S", '-', "Outras saídas"},
};

// The states with the IBGE code that opens an NF-e access key.
struct EstadoIbge {
    const char *sigla;
    const char *descricao;
    int codIbge;
};
// The order matters, because the position counted from 1 becomes COD_EST: AC gets 1, AL gets 2 and
// TO gets 27. An entry put in the middle would shift the numbers after it for rows seeded later,
// while numbers already stored would stay.
const EstadoIbge estados[] = {
    {"AC", "Acre", 12},
    {"AL", "Alagoas", 27},
    {"AM", "Amazonas", 13},
    {"AP", "Amapá", 16},
    {"BA", "Bahia", 29},
    {"CE", "Ceará", 23},
    {"DF", "Distrito Federal", 53},
    {"ES", "Espírito Santo", 32},
    {"GO", "Goiás", 52},
    {"MA", "Maranhão", 21},
    {"MG", "Minas Gerais", 31},
    {"MS", "Mato Grosso do Sul", 50},
    {"MT", "Mato Grosso", 51},
    {"PA", "Pará", 15},
    {"PB", "Paraíba", 25},
    {"PE", "Pernambuco", 26},
    {"PI", "Piauí", 22},
    {"PR", "Paraná", 41},
    {"RJ", "Rio de Janeiro", 33},
    {"RN", "Rio Grande do Norte", 24},
    {"RO", "Rondônia", 11},
    {"RR", "Roraima", 14},
    {"RS", "Rio Grande do Sul", 43},
    {"SC", "Santa Catarina", 42},
    {"SE", "Sergipe", 28},
    {"SP", "São Paulo", 35},
    {"TO", "Tocantins", 17},
};

// The table names below are fixed fragments, never input.
void seedSituacoesIcms(db::Database &db, const QString &table, const SituacaoIcms *begin,
                       const SituacaoIcms *end)
{
    // The end pointer is one past the last entry, so an empty range seeds nothing.
    for (const SituacaoIcms *s = begin; s != end; ++s) {
        const QString cst = QLatin1String(s->cst);
        // A null result means that no row has the code. A row that is found is skipped whole, even
        // when its description or flags differ from the array.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE CST = ?"),
                       {cst})
                 .isNull())
            continue;
        // SQL placeholders cannot stand for a table name, so the name is joined into the text
        // while the values are bound.
        db.exec(QStringLiteral("INSERT INTO ") + table +
                    QStringLiteral(" (CST, DESCRICAO, pICMS, pRedBC, pMVAST, pICMSST)"
                                   " VALUES (?, ?, ?, ?, ?, ?)"),
                {cst, u8(s->descricao), flag(s->flags[0]), flag(s->flags[1]), flag(s->flags[2]),
                 flag(s->flags[3])});
    }
}

} // namespace

void seedTabelasTributarias(db::Database &db)
{
    // A statement that throws leaves the function before the commit on the last line, so the three
    // groups of tables are committed together or not at all.
    db::Transaction tx(db);
    seedSituacoesIcms(db, QStringLiteral("NF_CST_ICMS"), std::begin(cstsIcms), std::end(cstsIcms));
    seedSituacoesIcms(db, QStringLiteral("NF_CSOSN"), std::begin(csosns), std::end(csosns));

    for (const SituacaoPisCofinsIpi &s : cstsPisCofinsIpi) {
        // Walks the letters up to the terminating zero. For PIS/COFINS 99, "ES" gives one pass
        // with E and one with S, hence two rows.
        for (const char *tipo = s.tipos; *tipo; ++tipo) {
            // The order must match both the placeholders of the lookup and the first three columns
            // of the insert, since the same list serves both.
            const QVariantList key{QLatin1String(s.imposto), QLatin1String(s.cst),
                                   QString(QLatin1Char(*tipo))};
            if (!db.scalar(QStringLiteral("SELECT 1 FROM NF_CST_PIS_COFINS_IPI"
                                          " WHERE IMPOSTO = ? AND CST = ? AND TIPO = ?"),
                           key)
                     .isNull())
                continue;
            // The three key values plus description and flag make up the five bound values, in
            // column order.
            db.exec(QStringLiteral(
                        "INSERT INTO NF_CST_PIS_COFINS_IPI"
                        " (IMPOSTO, CST, TIPO, DESCRICAO, TRIBUTADA) VALUES (?, ?, ?, ?, ?)"),
                    key + QVariantList{u8(s.descricao), flag(s.tributada)});
        }
    }

    // Counts every state, including those already in the table, so a number depends on the place
    // in the array and not on how many rows this run inserts.
    int ordem = 0;
    for (const EstadoIbge &estado : estados) {
        const QString sigla = QLatin1String(estado.sigla);
        ++ordem;
        // A new row gets both codes at once, so the updates that follow matter only to rows that
        // were there before; their NULL tests keep a code already set.
        if (db.scalar(QStringLiteral("SELECT 1 FROM T_ESTADOS WHERE SIGLA = ?"), {sigla}).isNull())
            db.exec(QStringLiteral("INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE, COD_EST)"
                                   " VALUES (?, ?, ?, ?)"),
                    {sigla, u8(estado.descricao), estado.codIbge, ordem});
        else // a state seeded before its code was
            db.exec(QStringLiteral("UPDATE T_ESTADOS SET COD_IBGE = ? WHERE SIGLA = ? AND"
                                   " COD_IBGE IS NULL"),
                    {estado.codIbge, sigla});
        // The register's code of a state seeded before it had one.
        db.exec(QStringLiteral("UPDATE T_ESTADOS SET COD_EST = ? WHERE SIGLA = ? AND COD_EST IS NULL"),
                {ordem, sigla});
    }
    tx.commit();
}

} // namespace tarvo::catalogue
