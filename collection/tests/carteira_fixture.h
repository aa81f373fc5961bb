/*
 * Seeds a test database with what the portfolio wizard needs and hands out ready portfolios. The
 * constructor adds banks, a collection type and a menu entry to the settlement rows, then grants
 * the user's rights through direitos(), which a test may call again to change them. carteira()
 * just builds a value in memory, while insere() writes one straight to the tables without going
 * through the wizard. The two counters let a test tell what a save left behind.
 */
#pragma once

// The settlement company with what the portfolio wizard reads: banks 341 "ITAU" and 001
// "BRASIL" of company 1 (bank 237 only in company 2), the collection type 7 of bank 341,
// the user 7 ("Ana Souza") with both rights in "Assistente de Boletos", and portfolio helpers.

#include "framework/app/menu_catalogue.h"
#include "collection/carteira_assistente.h"
#include "receivables/tests/settlement_fixture.h"

#include <QStringList>

namespace tarvo::receivables::testing {

struct CarteiraFixture : SettlementFixture {
    static constexpr int usuarioAna = 7;

    CarteiraFixture()
    {
        using namespace Qt::StringLiterals;
        db.exec(
            u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME, BANCO_FIDC) VALUES"
            " (1, '341', 'ITAU', 'N'), (1, '001', 'BRASIL', 'N'), (2, '237', 'BRADESCO', 'N')"_s);
        db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
                " BANCO_FIDC) VALUES (7, 1, '341', 'cobItau', 'N')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES (?, 5, 3,"
                " 'Assistente de Boletos')"_s,
                {app::sistemaPrincipal()});
        // Runs after the TMENU insert, whose menu 5, item 3 is the entry these rights refer to.
        direitos(true, true);
    }

    // Replaces the user's row: the delete comes first so that a second call changes the rights
    // instead of adding another row for the same entry. EXCLUIR stays 'N' whatever is passed.
    void direitos(bool incluir, bool alterar, int usuario = usuarioAna)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = ? AND MENU = 5 AND ITEM = 3"_s,
                {usuario});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, ?, 5, 3, ?, ?, 'N')"_s,
                {usuario, app::sistemaPrincipal(), incluir ? u"S"_s : u"N"_s,
                 alterar ? u"S"_s : u"N"_s});
    }

    // A complete portfolio of engine "ACBR", as the wizard would save it.
    CarteiraEditada carteira(int empresa, const QString &banco, const QString &codigo,
                             const QString &descricao, const QStringList &opcoes = {})
    {
        using namespace Qt::StringLiterals;
        // Starts from NovaCarteiraCobranca(), so a field not set here keeps the value given there;
        // insert() replaces a key already present.
        CarteiraEditada c = NovaCarteiraCobranca(empresa);
        c.campos.insert(u"COD_BAN"_s, banco);
        c.campos.insert(u"COD_CAR"_s, codigo);
        c.campos.insert(u"DESCRICAO"_s, descricao);
        c.campos.insert(u"CARTEIRA"_s, u"109"_s);
        c.campos.insert(u"NOSSONUMERO"_s, 1000);
        c.campos.insert(u"AGENCIA"_s, u"0123"_s);
        c.campos.insert(u"CONTACORRENTE"_s, u"45678"_s);
        c.campos.insert(u"COD_TIPO_COBRANCA"_s, 7);
        c.campos.insert(u"VLR_JUROS"_s, 2.5);
        c.campos.insert(u"VLR_MULTA"_s, 2.0);
        c.campos.insert(u"VLR_CUSEMIBOL"_s, 1.25);
        c.campos.insert(u"TEXTOINSTCAIXA"_s, u"NAO RECEBER APOS 30 DIAS"_s);
        c.campos.insert(u"DIRREMESSA"_s, u"/rem"_s);
        c.opcoes = opcoes;
        return c;
    }

    // Inserts the portfolio directly (another company's, or a fixture row).
    void insere(const CarteiraEditada &c)
    {
        using namespace Qt::StringLiterals;
        // Filled in one pass, so the nth column, marker and value belong together whatever the
        // map's order.
        QStringList colunas, marcas;
        QVariantList valores;
        for (auto it = c.campos.cbegin(); it != c.campos.cend(); ++it) {
            colunas << it.key();
            marcas << u"?"_s;
            valores << it.value();
        }
        db.exec(u"INSERT INTO CB_CARCOB ("_s + colunas.join(u", "_s) + u") VALUES ("_s +
                    marcas.join(u", "_s) + u")"_s,
                valores);
        // The options take their key from the portfolio itself, so they land under the same
        // company, bank and code as the row above.
        const ChaveCarteira k = c.chave();
        for (const QString &o : c.opcoes)
            db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                    " VALUES (?, ?, ?, ?)"_s,
                    {k.empresa, k.banco, k.carteira, o});
    }

    // Counts the rows of every company, so a portfolio put in through insere() counts too.
    int carteiras() { return count(QStringLiteral("SELECT COUNT(*) FROM CB_CARCOB")); }
    int opcoes() { return count(QStringLiteral("SELECT COUNT(*) FROM CB_CONFIG_ADIC")); }
};

} // namespace tarvo::receivables::testing
