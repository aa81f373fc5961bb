#pragma once

// The world of the distribution tests: the fiscal fixture's company 1 and branch 1 with the
// branch's outgoing mail on a local SMTP server (TLS, password kept in the clear as older
// versions stored it), user 7 "ANA" logged in, the scripted NF-e component and message boxes,
// and helpers that add authorised notes with their files.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/scripted_messages.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_schema.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::nfe::testing {

struct NotaTeste {
    int nf = 10;
    int codCli = 1;
    int cpg = 1;
    QString status = QStringLiteral("0");
    QString protocolo = QStringLiteral("135240000000010");
    QString flag = QStringLiteral("I");
    QString serie = QStringLiteral("1");
    QDate emissao = {2024, 5, 2};
    int lote = 7;
    QString userCad = QStringLiteral("ANA");
    QString flagDistrib;
    int codEmp = 1;
    bool arquivos = true; // the distribution and signed files in their folders
};

class DistribuicaoWorld {
public:
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path(),
                       {app::registerAppSchema, commercial::registerCommercialSchema,
                        invoicing::registerInvoicingSchema, registerNfeSchema,
                        stock::registerStockSchema, sales::registerSalesSchema,
                        catalogue::registerCatalogueSchema,
                        integrations::registerIntegrationsSchema,
                        receivables::registerReceivablesSchema,
                        purchasing::registerPurchasingSchema, logistics::registerLogisticsSchema}};
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    tarvo::testing::FakeSmtpServer smtp;
    TdmNFe dm{f.db()};

    explicit DistribuicaoWorld(tarvo::testing::FakeSmtpConfig config = {}) : smtp(config)
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        exec("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
             " VALUES (1, 7, 'ANA', 'ANA')");
        exec("UPDATE NFE_PARAMETROS SET HOST = '127.0.0.1', USUARIO = 'vendas@exemplo.com.br',"
             " PASSWORD = 's3nha-secreta', PORTA_EMAIL = ?, EMAIL_CRIPTOGRAFIA = 'TLS',"
             " CORPO = 'Obrigado pela preferência.', EMAIL_ALTERNATIVO = 'fiscal@exemplo.com.br',"
             " TIPO_ARQ_CANCELAMENTO = 1, HAB_ENVIO_PDF_DANFE_DISTRIBUICAO = 'N'",
             {int(smtp.port())});
        dm.DataModuleCreate();
        dm.PosicionaEmpresaUsuario(1, 7);
    }
    ~DistribuicaoWorld() { db::TRyApplicationContext::ResetForTesting(); }
    DistribuicaoWorld(const DistribuicaoWorld &) = delete;
    DistribuicaoWorld &operator=(const DistribuicaoWorld &) = delete;

    db::Database &db() { return f.db(); }
    void exec(const char *sql, const QVariantList &params = {})
    {
        f.db().exec(QString::fromUtf8(sql), params);
    }
    QString raiz() const { return QDir(pasta.path()).absolutePath(); }
    QString pastaDistribuicao() const { return raiz() + QStringLiteral("/distribuicao/"); }
    QString pastaCancelamento() const { return raiz() + QStringLiteral("/cancelamento/"); }

    // A 44-digit key of the note, its emission type 1 at position 35.
    static QString chave(int nf)
    {
        return QStringLiteral("3524051234567800019555001") +
               QString::number(nf).rightJustified(9, QLatin1Char('0')) +
               QStringLiteral("1") + QStringLiteral("00000001") + QStringLiteral("5");
    }
    static QByteArray assinado(int nf)
    {
        return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" +
               chave(nf).toLatin1() + "\" versao=\"4.00\"><ide/></infNFe></NFe>";
    }
    QString arquivoAssinado(int nf, int lote = 7) const
    {
        return raiz() + QStringLiteral("/NFEL") +
               QString::number(lote).rightJustified(4, QLatin1Char('0')) + QLatin1Char('_') +
               chave(nf) + QStringLiteral(".xml");
    }
    QString arquivoDistribuicao(int nf) const
    {
        return pastaDistribuicao() + QStringLiteral("DISTR_NFE_") + chave(nf) +
               QStringLiteral(".xml");
    }

    int nota(const NotaTeste &n)
    {
        FixtureInvoice inv;
        inv.nf = n.nf;
        inv.codCli = n.codCli;
        inv.emissao = n.emissao;
        inv.serie = n.serie;
        inv.codEmp = n.codEmp;
        inv.items = n.codEmp == 1 ? QList<FixtureItem>{FixtureItem()} : QList<FixtureItem>{};
        const int lanc = f.addInvoice(inv);
        exec("UPDATE NF_LANC SET NFE_STATUS = ?, NFE_PROTOCOLO_NFE = ?, NFE_CHAVEACESSO = ?,"
             " NFE_ID_LOTE = ?, NFE_NUM_RECIBO_LOTE = '351000000000001', CPG = ?, FLAG = ?,"
             " USER_CAD = ?, NFE_FLAG_DISTRIB = ? WHERE COD_EMP = ? AND COD_LANC = ?",
             {n.status, n.protocolo.isEmpty() ? QVariant() : QVariant(n.protocolo), chave(n.nf),
              n.lote, n.cpg, n.flag, n.userCad,
              n.flagDistrib.isEmpty() ? QVariant() : QVariant(n.flagDistrib), n.codEmp, lanc});
        if (n.arquivos) {
            GravaArquivoNFe(arquivoAssinado(n.nf, n.lote), assinado(n.nf));
            GravaArquivoNFe(arquivoDistribuicao(n.nf),
                            "<nfeProc>" + assinado(n.nf) + "<protNFe/></nfeProc>");
        }
        return lanc;
    }
    // A further contact of customer 1.
    void contato(int codigo, const char *email, const char *fiscal)
    {
        exec("INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, NOME,"
             " EMAIL, FISCAL) VALUES (1, 1, ?, 'CONTATO', ?, ?)",
             {codigo, QString::fromUtf8(email), QString::fromUtf8(fiscal)});
    }
    void fornecedor(int codigo, const char *razao, const char *email)
    {
        exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, EMAIL)"
             " VALUES (1, ?, ?, '55666777000122', ?)",
             {codigo, QString::fromUtf8(razao), QString::fromUtf8(email)});
    }

    // The list as the window's search with these inputs leaves it: NF of each row.
    QList<int> lista(const EntradasPesquisaDistribuicao &e)
    {
        PesquisaNotas(dm, 1, 1, false, true, e);
        QList<int> out;
        db::Dataset &d = dm.adodtsDistribuicaoNfe;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(QStringLiteral("NF")).AsInteger();
        d.First();
        return out;
    }
    static EntradasPesquisaDistribuicao periodo(TipoArquivoDistribuicao tipo =
                                                    TipoArquivoDistribuicao::Distribuicao)
    {
        EntradasPesquisaDistribuicao e;
        e.filtro = FiltroDistribuicao::Periodo;
        e.dataInicial = QStringLiteral("01/05/24");
        e.dataFinal = QStringLiteral("31/05/24");
        e.tipo = tipo;
        return e;
    }

    AmbienteDistribuicao ambiente()
    {
        AmbienteDistribuicao a;
        a.opcoesEmail.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
        a.danfe = [this](TdmNFe &, const NotaDanfe &nota, const QString &pastaPdf,
                         const PerguntaSemLogotipo &) {
            danfes << nota.nf;
            const QString arquivo = pastaPdf + QLatin1Char('/') + nomeArquivoDanfe(nota.nf, nota.serie);
            QFile pdf(arquivo);
            if (pdf.open(QIODevice::WriteOnly))
                pdf.write("%PDF-1.4\n% DANFE " + QByteArray::number(nota.nf) + "\n%%EOF\n");
            pdfs << arquivo;
            return arquivo;
        };
        return a;
    }
    QList<int> danfes;  // notes whose DANFE was asked for
    QStringList pdfs;   // the PDFs the fake wrote

    QVariant marca(int nf, const char *coluna, int empresa = 1)
    {
        return db().scalar(QStringLiteral("SELECT ") + QString::fromLatin1(coluna) +
                               QStringLiteral(" FROM NF_LANC WHERE COD_EMP = ? AND NF = ?"),
                           {empresa, nf});
    }
};

// The text part of a received message, quoted-printable undone, and its lines.
inline QByteArray textoDaMensagem(const QByteArray &data)
{
    const QByteArray inicio = "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    const qsizetype a = data.indexOf(inicio);
    if (a < 0)
        return {};
    const qsizetype b = data.indexOf("\r\n--", a + inicio.size());
    QByteArray qp = data.mid(a + inicio.size(), b < 0 ? -1 : b - a - inicio.size());
    qp.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        if (qp[i] == '=' && i + 2 < qp.size()) {
            out += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += qp[i];
        }
    }
    return out;
}

// The file names of the attachments, in order.
inline QStringList anexosDaMensagem(const QByteArray &data)
{
    QStringList out;
    const QByteArray marca = "Content-Disposition: attachment; filename=\"";
    for (qsizetype i = data.indexOf(marca); i >= 0; i = data.indexOf(marca, i + 1)) {
        const qsizetype inicio = i + marca.size();
        out << QString::fromUtf8(data.mid(inicio, data.indexOf('"', inicio) - inicio));
    }
    return out;
}

} // namespace tarvo::nfe::testing
