// ":: Consultar MDFe SEFAZ ::" against the fake MDF-e authority through the real MDF-e
// component: one situation request per listed manifest per "Localizar" (never on painting or
// expanding), cancelled and closed manifests showing the authority's text, the refusals before
// any request, the invoices under a row and the SYLK export.

#include "logistics/ui/frm_consultar_mdfe.h"

#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/grid_exporter.h"
#include "nfe/mdfe_util_component.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/mdfe_fixture.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/fake_authority_mdfe.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kCancelada = u"43240512345678000195580010000000151000000151"_s;
const QString kEncerrada = u"43240512345678000195580010000000161000000162"_s;
const QString kDesconhecida = u"43240512345678000195580010000000171000000173"_s;

// Manifests 15, 16 and 17 of branch 1 loaded on 31/05/2024 (the server's day), the authority
// knowing the first as cancelled and the second as closed.
struct Fixture {
    // Order matters: status is built on the data module inside x, so x comes first. The window is
    // last and would be the first to go even without the explicit reset.
    MdfeFixture x;
    FakeAuthority sefaz;
    nfe::StatusSefaz status{x.dm, nullptr};
    QTemporaryDir home;
    // Read while the members are built, before the constructor changes the folder, so the
    // destructor can restore it.
    QString homeAntes = homeFolder();
    std::unique_ptr<TfrmConsultarMDFe> w;

    // Prepares the authority, the component factory and the tables before the window exists,
    // because the window reads its branch and dates on opening.
    Fixture()
    {
        nfe::ConfiguracaoNFeUtil cfg;
        // Directs the situation query to the local fake, and the certificate authority set below
        // lets the connection to it be verified.
        cfg.enderecos.insert(u"RS.2."_s + QLatin1String(kMDFeConsulta),
                             sefaz.url(u"RS"_s, QLatin1String(kMDFeConsulta)));
        cfg.caAutorizadores = sefaz.caPem();
        const QString senha = sefaz.senhaCliente();
        // The password is captured by value: the configuration is copied into the factory and used
        // long after this constructor has returned.
        cfg.senhaCertificado = [senha](const QString &) { return senha; };
        nfe::instalaFabricaMDFeUtil([cfg] { return std::make_unique<nfe::MDFe_Util>(cfg); });
        x.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?"_s,
                    {sefaz.certificadoCliente()});
        const QString chaves[] = {kCancelada, kEncerrada, kDesconhecida};
        for (int i = 0; i < 3; ++i) {
            // Each manifest gets two invoices and its own load. The returned load number links the
            // access key to the right row.
            const int carga = x.addCarga(15 + i, {100, 200});
            x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_CHAVEACESSO = ?, MDFE_SITUACAO = 6"
                        " WHERE ROMID = ?"_s,
                        {chaves[i], carga});
        }
        x.db().exec(u"UPDATE LG_ROMANEIO_ITENS SET TIPO = '0'"_s);
        // Two keys have a verdict and the third has none on purpose; that one has to show up as
        // not registered.
        RespostaRoteirizada situacoes;
        situacoes.veredictos = {{kCancelada, 101}, {kEncerrada, 132}};
        sefaz.roteiro(QLatin1String(kMDFeConsulta), situacoes);

        setHomeFolder(home.path());
        x.dm.DataModuleCreate();
        db::TRyApplicationContext::SetConnections(&x.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        w = std::make_unique<TfrmConsultarMDFe>(x.dm, status);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        // Drops whatever was shown while opening, so that a test can compare the whole list of
        // messages with its own.
        x.caixas.clear();
    }
    // The window goes first, and deletions it postponed are carried out while the data module and
    // the fake still exist. Folder and context are reset after that, when no widget can read them
    // any more.
    ~Fixture()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setHomeFolder(homeAntes);
        db::TRyApplicationContext::ResetForTesting();
    }
    // Counts the requests that reached the fake for the situation service alone; requests for
    // other services do not disturb the figure.
    int pedidos() const
    {
        int n = 0;
        for (const RequisicaoAutoridade &r : sefaz.requisicoes())
            n += r.servico == QLatin1String(kMDFeConsulta);
        return n;
    }
    QString celula(int linha, int coluna) const
    {
        return w->dbgMDFes->model()->index(linha, coluna).data().toString();
    }
    // Checking a radio button from code does not emit clicked, so the handler that switches the
    // filter fields is called by hand.
    void porPeriodo()
    {
        w->rbData->setChecked(true);
        w->rgFiltrosClick();
    }
};

} // namespace

TEST(FrmConsultarMDFe, OneRequestPerManifestAndTheAuthoritysTextForCancelledAndClosed)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u":: Consultar MDFe SEFAZ ::"_s);
    EXPECT_EQ(f.w->cbxFilial->currentData().toInt(), 1);
    EXPECT_EQ(f.w->dtpDataInicial->date(), QDate(2024, 5, 31));
    f.porPeriodo();
    // Visibility is asked relative to the window, which tells whether the filter hid the field
    // whatever the state of the window itself.
    EXPECT_FALSE(f.w->edtPesquisa->isVisibleTo(f.w.get()));
    EXPECT_TRUE(f.w->dtpDataFinal->isVisibleTo(f.w.get()));

    f.w->btnLocalizar->click();
    EXPECT_EQ(f.x.caixas.texts(),
              QStringList{u"Consulta concluída! Verifique o resultado de cada MDFe!"_s});
    ASSERT_EQ(f.w->dbgMDFes->model()->rowCount(), 3);
    // Three manifests listed, three requests. The same figure is compared again after painting and
    // expanding, so a request made by a paint would raise it.
    EXPECT_EQ(f.pedidos(), 3);
    EXPECT_EQ(f.w->stbPainel0->text(), u"Concluído!"_s);
    const QAbstractItemModel *m = f.w->dbgMDFes->model();
    EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), u"Resultado SEFAZ"_s);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), u"Rom."_s);
    const struct {
        int linha;
        const char *mdfe;
        const char *resultado;
    } esperado[] = {{0, "15", "Cancelamento de MDF-e homologado"},
                    {1, "16", "Encerramento de MDF-e homologado"},
                    {2, "17", "MDFe não registrado no SEFAZ"}};
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.mdfe);
        EXPECT_EQ(f.celula(e.linha, 2), QString::fromLatin1(e.mdfe));
        EXPECT_EQ(f.celula(e.linha, 10), QString::fromUtf8(e.resultado));
        EXPECT_EQ(f.celula(e.linha, 1), u"31/05/2024"_s);
        EXPECT_EQ(f.celula(e.linha, 7), u"ABC1D23"_s);
        EXPECT_EQ(f.celula(e.linha, 8), u"21,000"_s); // two invoices of "10,5"
    }

    // Painting, scrolling and expanding read the kept answers.
    for (int i = 0; i < 3; ++i) {
        f.w->dbgMDFes->viewport()->repaint();
        f.w->dbgMDFes->scrollToBottom();
        f.w->dbgMDFes->scrollToTop();
        QCoreApplication::processEvents();
    }
    // Opening the row of manifest 15 lists its invoices from the database and leaves the count at
    // 3.
    f.w->expansao->expand(0);
    EXPECT_EQ(f.pedidos(), 3);

    f.w->btnLocalizar->click();
    EXPECT_EQ(f.pedidos(), 6) << "each Localizar asks again, once per manifest";
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmConsultarMDFe"_s);
}

TEST(FrmConsultarMDFe, RefusalsComeBeforeAnyRequest)
{
    Fixture f;
    // Each row breaks one rule. A single blank counts as empty for the series and for the key, and
    // number 99 is well formed but matches no manifest.
    const struct {
        bool chave;
        const char *pesquisa;
        const char *serie;
        const char *mensagem;
    } casos[] = {{false, "", "1", "Informe o Nº do MDFe!"},
                 {false, "15", " ", "Informe a série do MDFe!"},
                 {true, " ", "", "Informe a chave de acesso!"},
                 {false, "99", "1", "MDFe não encontrado!"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        (c.chave ? f.w->rbChave : f.w->rbNumero)->setChecked(true);
        f.w->rgFiltrosClick();
        EXPECT_EQ(f.w->lblPesquisa->text(), c.chave ? u"Chave de Acesso"_s : u"Nº do MDFe"_s);
        f.w->edtPesquisa->setText(QString::fromLatin1(c.pesquisa));
        f.w->edtSerie->setText(QString::fromLatin1(c.serie));
        f.x.caixas.clear();
        f.w->btnLocalizar->click();
        EXPECT_EQ(f.x.caixas.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(f.pedidos(), 0);
    }
    // Index -1 leaves the list without a selection, so the branch is refused although the other
    // filters still hold values.
    f.w->cbxFilial->setCurrentIndex(-1);
    f.x.caixas.clear();
    f.w->btnLocalizar->click();
    EXPECT_EQ(f.x.caixas.texts(), QStringList{u"Filial deve ser selecionada!"_s});

    f.w->cbxFilial->setCurrentIndex(f.w->cbxFilial->findData(1));
    f.porPeriodo();
    // The period starts on 1 June, one day after the loads of 31 May, so the search is valid and
    // finds nothing. The count stays at zero through all the refusals.
    f.w->dtpDataInicial->setDate(QDate(2024, 6, 1));
    f.w->dtpDataFinal->setDate(QDate(2024, 6, 30));
    f.x.caixas.clear();
    f.w->btnLocalizar->click();
    EXPECT_EQ(f.x.caixas.texts(), QStringList{u"Não há MDFes emitidos no período informado!"_s});
    EXPECT_EQ(f.pedidos(), 0);
}

TEST(FrmConsultarMDFe, ANumberSearchListsTheManifestWithItsInvoicesAndExports)
{
    Fixture f;
    // No radio button is touched: searching by number is the mode in which the window opens.
    f.w->edtPesquisa->setText(u"16"_s);
    f.w->edtSerie->setText(u"1"_s);
    f.w->btnLocalizar->click();
    ASSERT_EQ(f.w->dbgMDFes->model()->rowCount(), 1);
    EXPECT_EQ(f.pedidos(), 1);
    f.w->expansao->expand(0);
    // The detail is made when the row is expanded, so it is fetched afterwards; the cast gives
    // null if it is no table.
    auto *detalhe = qobject_cast<QTableView *>(f.w->expansao->detail(0));
    ASSERT_NE(detalhe, nullptr);
    const QAbstractItemModel *d = detalhe->model();
    ASSERT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->headerData(3, Qt::Horizontal).toString(), u"Valor NF"_s);
    EXPECT_EQ(d->headerData(5, Qt::Horizontal).toString(), u"Peso Bruto"_s);
    // A weight of 10,5 is shown with three decimals; the two invoices together make the 21,000
    // seen in the manifest's row.
    EXPECT_EQ(d->index(0, 5).data().toString(), u"10,500"_s);

    QStringList abertos;
    // Records the path instead of opening the file in another program. The list is a local, so the
    // opener is removed right after the export.
    ui::setExportedFileOpener([&abertos](const QString &path) { abertos << path; });
    f.w->btnExportar->click();
    ui::setExportedFileOpener({});
    const QString arquivo = f.home.path() + u"/ResultadosMDFe.slk"_s;
    EXPECT_EQ(abertos, QStringList{arquivo});
    EXPECT_TRUE(QFileInfo(arquivo).size() > 0);
}
