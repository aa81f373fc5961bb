// One manifest through the real MDF-e component and the fake authority: generated, signed,
// validated, sent (100) and closed (135).

#include "nfe/mdfe_util_component.h"
#include "nfe/tests/mdfe_fixture.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/fake_authority_mdfe.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

TEST(MdfeFimAFim, GeraAssinaValidaEnviaEEncerra)
{
    MdfeFixture x;
    FakeAuthority sefaz;
    ConfiguracaoNFeUtil cfg;
    for (const char *servico :
         {kMDFeStatusServico, kMDFeRecepcaoSinc, kMDFeRecepcaoEvento, kMDFeConsulta})
        cfg.enderecos.insert(u"RS.2."_s + QLatin1String(servico),
                             sefaz.url(u"RS"_s, QLatin1String(servico)));
    cfg.caAutorizadores = sefaz.caPem();
    cfg.pastaEsquemas = QStringLiteral(TARVO_MDFE_SCHEMAS_TESTE);
    const QString senha = sefaz.senhaCliente();
    cfg.senhaCertificado = [senha](const QString &) { return senha; };
    instalaFabricaMDFeUtil([cfg] { return std::make_unique<MDFe_Util>(cfg); });
    x.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?"_s,
                {sefaz.certificadoCliente()});

    const int carga = x.addCarga(15, {100, 200});
    x.db().exec(u"UPDATE LG_ROMANEIO SET PRODPRED_TIPOCARGA = '05', PRODPRED_DESCPROD ="
                " 'BISCOITOS', PRODPRED_NCM = '19053100'"_s);

    x.servicos.VerificaStatusMDFe(1);
    ASSERT_TRUE(x.valores.ErroStatusMDFe.isEmpty()) << x.valores.ErroStatusMDFe.toStdString();
    ASSERT_EQ(x.valores.TipoEmissaoMDFe, 1);
    x.gera();
    ASSERT_EQ(x.coluna(carga, "MDFE_SITUACAO").toInt(), 3);
    ASSERT_TRUE(x.servicos.EnviaMDFe());
    const QList<RequisicaoAutoridade> pedidos = sefaz.requisicoes();
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_TRUE(pedidos.last().assinaturaValida);
    EXPECT_EQ(pedidos.last().detalhe, QString());
    EXPECT_EQ(x.coluna(carga, "MDFE_SITUACAO").toInt(), 6)
        << x.coluna(carga, "MDFE_MOTIVO_RET").toString().toStdString();
    EXPECT_EQ(x.coluna(carga, "MDFE_PROTOCOLO").toString(), u"943260000000001"_s);
    const QByteArray proc =
        x.arquivo(u"procMDFe_"_s + x.chave(carga) + u".xml"_s, "mdfe_distrib");
    EXPECT_TRUE(proc.contains("<mdfeProc") && proc.contains("<protMDFe")) << proc.data();

    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 7"_s);
    x.servicos.EncerraMDFe(1, 1);
    EXPECT_EQ(x.coluna(carga, "MDFE_SITUACAO").toInt(), 8)
        << x.coluna(carga, "MDFE_RETORNO_ENCERRAMENTO").toString().toStdString();
    EXPECT_EQ(x.coluna(carga, "MDFE_PROTOCOLO_ENCERRAMENTO").toString(), u"943260000000002"_s);
    EXPECT_TRUE(sefaz.requisicoes().last().assinaturaValida);
    EXPECT_TRUE(sefaz.requisicoes().last().mensagem.contains("<tpEvento>110112</tpEvento>"));
    EXPECT_FALSE(
        x.arquivo(u"procEventoMDFe_"_s + x.chave(carga) + u".xml"_s, "mdfe_encerrados").isEmpty());
}
