#pragma once

// A small fiscal world for the NF-e tests, on a fresh database of the registered schemas:
// company 1 "Distribuidora Teste Ltda" with branch 1 in São Paulo (CNPJ, IE, address, IBGE
// codes, CRT 3), its NF-e parameters (PATHXML_NFE = the given folder + "/", the other folders
// under it) and the one NFE_STATUS row (production, normal operation); customer 1, a company in
// SP with CNPJ and IE; cities of SP, RJ, MG and one abroad; carrier 1; payment term 1 (boleto);
// seller 1; CFOPs 5102, 6102 and 7102; fiscal treatment 1; fiscal text 1; two products with NCM.
// Invoices are added released and waiting for their NF-e (FLAG 'I', numbered, situation '0').

#include "framework/testing/test_database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>

namespace tarvo::nfe::testing {

struct FixtureItem {
    QString produto = QStringLiteral("7891000100103"); // bar code or product code
    double qtd = 1;
    double vrUnit = 10;
    // NCM of the product; a code not seen before makes a new product with this NCM ("" none).
    QString ncm = QStringLiteral("21069090");
    QString cfop = QStringLiteral("5102"); // the item's own CFOP (CFOP_NFS); "" none
    QString sitTrib = QStringLiteral("000");
    double icms = 18;
    double desconto = 0; // VR_DESCONTO of the item; VR_TOTAL = qtd × vrUnit − desconto
    int codFiscal = 0;   // fiscal text (CE_FISCAL) of the item; 0 none
    double vlFcp = 0;    // own FCP of the item
    double vlFcpSt = 0;
    double vrIcmsDesonerado = 0;
    double ipiDevol = 0;
    // Destination-state share (NF_LANC_ITEM_ICMS_UF_DEST row) when ufDest is set.
    bool ufDest = false;
    double ufDestFcp = 0;
    double ufDestIcms = 0;
    double ufDestRemet = 0;
};

struct FixtureInstalment {
    int parcela;
    double valor;
    QDate vencto;
    double desconto = 0;          // VR_DESC_ORIG_PEDIDO
    double descontoInstCaixa = 0; // DESCONTO_INST_CAIXA
};

struct FixtureInvoice {
    int codLanc = 0; // 0: the next one
    int nf = 0;      // 0: = codLanc
    int codCli = 1;
    QDate emissao = {2024, 5, 2};
    QList<FixtureItem> items;
    QList<FixtureInstalment> parcelas;
    QString pesoLiq;
    QString pesoBruto;
    QString obsPedido; // order OBS, the order (finalised) linked through NF_PEDIDO when set
    QString situacao = QStringLiteral("0");
    int codDiv = 1;
    int codEmp = 1;
    QString flag = QStringLiteral("I");
    QString cfop = QStringLiteral("5102"); // header CFOP; "" none
    QString serie = QStringLiteral("1");
    QString obs;           // NF_LANC.OBS, the invoice's additional information
    int codVend = 0;       // seller of the linked order; an order is also linked when set
    int codTransp = 1;     // 0: no carrier
    QString motivoRet;     // NFE_MOTIVO_RET (a rejected invoice's reason)
    QString chaveNFDevol;  // NFE_CHAVEACESSO_NFDEVOL
    QString finalidade;    // NFE_FINALIDADE_EMISSAO; "" null
    double aliqIcmsMe = 0; // ALIQ_ICMS_ME (Simples credit rate); 0 null
};

class NfeFiscalFixture {
public:
    explicit NfeFiscalFixture(const QString &xmlFolder);
    // The same rows over the given area schemas, for tests that also run the rules of areas
    // the NF-e does not read (an order's finalisation before its invoice).
    NfeFiscalFixture(const QString &xmlFolder, std::initializer_list<void (*)()> schemas);
    // The same rows written into a database the caller keeps and that has the tables already
    // (a benchmark's large one); there is no test database then.
    NfeFiscalFixture(const QString &xmlFolder, db::Database &db);

    db::Database &db() { return *db_; }
    const tarvo::testing::TestDatabase &testDatabase() const { return *t_; }

    // Writes the invoice with its items, instalments and order link; VR_PRODUTOS, VR_NF, the
    // ICMS base and value and the discount come from the items. Returns its COD_LANC.
    int addInvoice(const FixtureInvoice &inv);
    // A company customer in the UF's fixture city ("EX": abroad, no CNPJ). Returns COD_CLI.
    int addCustomer(const QString &razaoSocial, const QString &uf = QStringLiteral("SP"),
                    const QString &cnpj = QStringLiteral("11222333000181"));

private:
    void seed(const QString &xmlFolder);
    int productFor(const FixtureItem &item, int company);

    std::unique_ptr<tarvo::testing::TestDatabase> t_;
    db::Database *db_ = nullptr;
};

} // namespace tarvo::nfe::testing
