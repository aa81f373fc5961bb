// The correction letter's A4 print (laid out text, so under the GUI application).

#include "nfe/carta_correcao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

// Prints the same letter twice: without a result status it must throw, and with status 135 it must
// give one page.
TEST(CartaCorrecaoImpressao, ARegisteredLetterPrintsWithTheConditionsOfUse)
{
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    const QString chave = u"35240512345678000195550010000000011000000019"_s;
    const int lanc = f.addInvoice(notaCom(1));
    // CCE_CSTAT is left out of the insert, which is what makes the letter pending. The entry code
    // also serves as the invoice number.
    f.db().exec(u"INSERT INTO NFE_CARTA_CORRECAO (COD_EMP, COD_DIV, COD_LANC, CCE_NRO_CORRECAO,"
                " NF, SERIE, NFE_CHAVEACESSO, CCE_TEXTO_CORRECAO, CCE_NRO_PROTOCOLO,"
                " CCE_MSG_RESULTADO) VALUES (1, 1, ?, 1, ?, '1', ?,"
                " 'TRANSPORTADORA CORRETA É A RÁPIDA', '135260000000001', 'Evento registrado')"_s,
                {lanc, lanc, chave});
    // These four values match the inserted row and are how the report is told which letter to
    // print.
    CartaCorrecao carta;
    carta.empresa = 1;
    carta.filial = 1;
    carta.codLanc = lanc;
    carta.numero = 1;
    // A pending letter does not print.
    EXPECT_THROW(RelatorioCartaCorrecao(f.db(), carta, u"ANA SOUZA"_s, QDateTime()), Error);
    f.db().exec(u"UPDATE NFE_CARTA_CORRECAO SET CCE_CSTAT = 135"_s);

    // The date and time are passed in, so the printed "16/12/2026 21:30:00" does not depend on the
    // clock.
    const report::Document d = RelatorioCartaCorrecao(
        f.db(), carta, u"ANA SOUZA"_s, QDateTime(QDate(2026, 12, 16), QTime(21, 30)));
    // A fatal check, because front() on an empty page list would be undefined.
    ASSERT_EQ(d.pages.size(), 1u);
    QStringList textos;
    for (const report::Element &e : d.pages.front().elements)
        textos << e.text;
    // contains on a string list compares whole elements, so each text must match exactly,
    // including the padding before the colon.
    for (const QString &esperado :
         {u":: ERP - Tarvo ::"_s, u":: Carta de Correção Eletrônica ::"_s,
          u"Emitido por : ANA SOUZA"_s, u"Data/Hora Emissão : 16/12/2026 21:30:00"_s,
          u"Correção Número : 1"_s, u"Protocolo   : 135260000000001"_s,
          u"Cliente         : 1 - Mercado Bom Preço Ltda"_s,
          u"CONDIÇÕES DE USO DA CARTA DE CORREÇÃO"_s, u"Fonte: Ajuste SINIEF 01/07"_s,
          u"Chave de Acesso : "_s + chave})
        EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString();
    // Joined into one string, the elements can be searched for a fragment, wherever the layout
    // broke the lines.
    const QString todos = textos.join(u' ');
    EXPECT_TRUE(todos.contains(u"TRANSPORTADORA CORRETA"_s)) << todos.toStdString();
    EXPECT_TRUE(todos.contains(u"saída."_s));
}
