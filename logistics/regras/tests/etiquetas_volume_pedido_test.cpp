// The volume labels printed by hand: what the order records, one label per volume on the
// user's label printer, and the refusals that write nothing.

#include "framework/core/errors.h"
#include "logistics/regras/etiquetas_volume_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Order 40 of customer 1 (city CAMPINAS) and order 41 cancelled; user 5 "ANA" prints on ZEBRA.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    QStringList impressoras;
    QList<report::Document> etiquetas;
    sales::SaidaEtiqueta saida = [this](const report::Document &d, const QString &impressora) {
        etiquetas.append(d);
        impressoras << impressora;
    };

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO,"
                " CFG_PATHPRINTER_ETIQUETA) VALUES (1, 5, 'ANA SOUZA', 'ANA', ' ZEBRA ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CIDADE) VALUES"
                " (1, 1, '  SUPERMERCADO BOA VIAGEM E FILHOS LTDA', 10)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, VOLUME) VALUES"
                " (1, 40, 1, 'F', '1'), (1, 41, 1, 'C', '1')"_s);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    ResultadoEtiquetaVolume imprime(const QString &pedido, const QString &volumes,
                                    const QString &funcionario = u"007-JOAO-SILVA"_s)
    {
        return ImprimeEtiquetasVolumeDigitadas(db, {pedido, volumes, funcionario}, saida);
    }
    QVariant coluna(const char *nome, int pedido = 40)
    {
        return db.scalar(u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s.arg(
                             QString::fromLatin1(nome)),
                         {pedido});
    }
};

QStringList textos(const report::Document &d)
{
    QStringList l;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text)
                l << e.text;
    return l;
}

} // namespace

TEST(EtiquetasVolumePedido, ThreeVolumesPrintThreeLabelsAndRecordTheOrder)
{
    Fixture f;
    f.db.setFixedClock(QDateTime(QDate(2026, 12, 30), QTime(15, 20)));
    const ResultadoEtiquetaVolume r = f.imprime(u"40"_s, u"3"_s);
    EXPECT_TRUE(r.mensagens.isEmpty());
    EXPECT_EQ(r.impressas, 3);
    ASSERT_EQ(f.etiquetas.size(), 3);
    EXPECT_EQ(f.impressoras, (QStringList{u"ZEBRA"_s, u"ZEBRA"_s, u"ZEBRA"_s}));
    for (int n = 0; n < 3; ++n) {
        const QStringList t = textos(f.etiquetas[n]);
        EXPECT_EQ(f.etiquetas[n].pages.size(), 1u);
        EXPECT_TRUE(t.contains(u"%1 de 3"_s.arg(n + 1))) << t.join(u'|').toStdString();
        EXPECT_TRUE(t.contains(u"SUPERMERCADO BOA VIAGEM E F"_s)) << "first 27 characters";
        EXPECT_TRUE(t.contains(u"JOAO-SILVA"_s)) << "the name after the first -";
        EXPECT_TRUE(t.contains(u"CAMPINAS"_s));
        EXPECT_FALSE(t.contains(u"40"_s)) << "the order is hidden";
    }
    EXPECT_DOUBLE_EQ(f.etiquetas[0].setup.widthMm, 100);
    EXPECT_DOUBLE_EQ(f.etiquetas[0].setup.heightMm, 50);
    EXPECT_EQ(f.coluna("VOLUME").toString(), u"3"_s);
    EXPECT_EQ(f.coluna("COD_FUNC").toInt(), 7);
    EXPECT_EQ(f.coluna("USUARIO_IMP_ETIQUETA").toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(f.coluna("DT_HR_IMPRESSAO_ETIQUETA")),
              QDateTime(QDate(2026, 12, 30), QTime(0, 0)));

    // Printing again overwrites the separator and the count; 0 volumes prints nothing.
    const ResultadoEtiquetaVolume zero = f.imprime(u"40"_s, u"0"_s, u"002-RITA"_s);
    EXPECT_TRUE(zero.mensagens.isEmpty());
    EXPECT_EQ(zero.impressas, 0);
    EXPECT_EQ(f.etiquetas.size(), 3);
    EXPECT_EQ(f.coluna("VOLUME").toString(), u"0"_s);
    EXPECT_EQ(f.coluna("COD_FUNC").toInt(), 2);
}

TEST(EtiquetasVolumePedido, RefusalsWriteNothing)
{
    Fixture f;
    const struct {
        const char *what;
        QString pedido, volumes, funcionario, expected;
        CampoEtiquetaVolume foco;
    } cases[] = {
        {"no order", u""_s, u"2"_s, u"007-JOAO"_s,
         u"Informe o pedido de venda para a etiqueta desejada.!"_s, CampoEtiquetaVolume::Pedido},
        {"no volumes", u"40"_s, u" "_s, u"007-JOAO"_s,
         u"Informe a quantidade de volumes para a etiqueta desejada."_s,
         CampoEtiquetaVolume::Volumes},
        {"cancelled order", u"41"_s, u"2"_s, u"007-JOAO"_s, u"Pedido de venda inexistente!"_s,
         CampoEtiquetaVolume::Pedido},
        {"missing order", u"99"_s, u"2"_s, u"007-JOAO"_s, u"Pedido de venda inexistente!"_s,
         CampoEtiquetaVolume::Pedido},
        {"no separator", u"40"_s, u"2"_s, u""_s,
         u"Erro ao atualizar usuário de separação para o pedido - Msg. Org: "_s,
         CampoEtiquetaVolume::Nenhum},
    };
    for (const auto &c : cases) {
        const ResultadoEtiquetaVolume r = f.imprime(c.pedido, c.volumes, c.funcionario);
        ASSERT_EQ(r.mensagens.size(), 1) << c.what;
        EXPECT_TRUE(r.mensagens[0].texto.startsWith(c.expected)) << c.what;
        EXPECT_EQ(r.foco, c.foco) << c.what;
    }
    EXPECT_TRUE(f.etiquetas.isEmpty());
    EXPECT_EQ(f.coluna("VOLUME").toString(), u"1"_s);
    EXPECT_TRUE(f.coluna("COD_FUNC").isNull());
}

TEST(EtiquetasVolumePedido, AFailedLabelStopsTheRestAndKeepsTheOrderWritten)
{
    Fixture f;
    int chamadas = 0;
    f.saida = [&chamadas](const report::Document &, const QString &) {
        if (++chamadas == 2)
            throw Error(u"impressora desligada"_s);
    };
    // A logo file that is not there: the labels go without it.
    f.db.exec(u"UPDATE VD_PARAMETRO SET PATH_LOGOTIPO_IMP = '/nao/existe/logo.png'"_s);
    const ResultadoEtiquetaVolume r = f.imprime(u"40"_s, u"4"_s);
    EXPECT_EQ(r.impressas, 1);
    EXPECT_EQ(chamadas, 2);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0].texto,
              u"Erro ao imprimir etiquetas - Msg. Org: impressora desligada"_s);
    EXPECT_EQ(r.mensagens[0].tipo, u"E"_s);
    EXPECT_EQ(f.coluna("VOLUME").toString(), u"4"_s);
}
