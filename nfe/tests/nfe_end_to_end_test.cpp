// A generated invoice goes through the real component: signed with an A1 certificate of the test
// PKI and checked against the vendored NF-e schema set.

#include "nfe/nfe_util_2g_component.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/test_pki.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct Assinador {
    QTemporaryDir dir;
    QString pfx = dir.filePath(u"a1.pfx"_s);

    Assinador()
    {
        QFile f(pfx);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testPki().clientPkcs12);
    }
    ConfiguracaoNFeUtil configuracao() const
    {
        ConfiguracaoNFeUtil cfg;
        cfg.pastaEsquemas = PastaEsquemasPadrao();
        const QString senha = testPki().password;
        cfg.senhaCertificado = [senha](const QString &) { return senha; };
        return cfg;
    }
};

} // namespace

TEST(NFeEndToEnd, AGeneratedThreeItemInvoiceIsSignedAndValidAgainstTheSchema)
{
    Geracao g;
    FixtureInvoice n = notaCom(3, 12.5);
    n.items[1].produto = u"7891000100110"_s;
    n.items[1].qtd = 4;
    n.items[1].desconto = 2;
    n.items[2].sitTrib = u"060"_s;
    n.items[2].icms = 0;
    n.parcelas = {{1, 20.0, QDate(2024, 6, 1)}, {2, 40.5, QDate(2024, 7, 1)}};
    n.obs = u"Entrega no período da manhã & conferência"_s;
    const int lanc = g.f.addInvoice(n);
    g.gera();
    const QByteArray pendente = g.bytes(lanc);
    ASSERT_FALSE(pendente.isEmpty()) << g.caixas.texts().join(u'\n').toStdString();

    Assinador a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem;
    const QByteArray assinado =
        util.AssinarDocumento(pendente, u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();

    QString numero, detalhe;
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString() << "\n"
        << assinado.toStdString();
}
