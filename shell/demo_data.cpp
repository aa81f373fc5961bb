#include "shell/demo_data.h"

#include "catalogue/side_registers.h"
#include "catalogue/tdm_est2.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "stock/product_register.h"
#include "stock/stock_rules.h"

#include <QDateTime>
#include <QVariantMap>

namespace tarvo::shell {

namespace {

using catalogue::Cadastro;

// Saves one side-register row the way its window does; returns its code.
QVariant salva(catalogue::Tdm_est2 &dm, Cadastro cadastro, const UsuarioDemo &who,
               const QString &descricao, const QVariant &codigoDigitado = {})
{
    db::Dataset &rows = catalogue::datasetCadastro(dm, cadastro);
    catalogue::AbreTodosCadastro(rows, cadastro, who.company);
    rows.Append();
    catalogue::NovoRegistroCadastro(rows, cadastro, who.company);
    rows.FieldByName(QStringLiteral("DESCRICAO")).SetValue(descricao);
    const catalogue::CadastroInfo &info = catalogue::cadastroInfo(cadastro);
    if (info.chaveDigitada)
        rows.FieldByName(info.chave).SetValue(codigoDigitado);
    const catalogue::Recusa r =
        catalogue::SalvaCadastro(rows, cadastro, who.company, who.user, who.name, who.nickname);
    if (!r.aceita())
        throw Error(r.mensagem);
    return rows.FieldByName(info.chave).Value();
}

struct ProdutoDemo {
    const char16_t *descricao;
    int grupo;  // index into the groups below
    int classe; // index into the classes
    int marca;  // index into the brands
    const char16_t *unidade;
    double compra;
    double venda;
    double estoque;
    const char16_t *ean;
};

} // namespace

void PreencheDadosDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The registers' saves read the connection and company of the session.
    db::TRyApplicationContextCompanyData savedCompany;
    db::TRyApplicationContext::GetCompanyData(savedCompany);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = who.company;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContext::SetConnections(&db);
    struct Restore {
        db::TRyApplicationContextCompanyData company;
        ~Restore()
        {
            db::TRyApplicationContext::SetCompanyData(company);
            db::TRyApplicationContext::SetConnections(nullptr);
        }
    } restore{savedCompany};

    catalogue::Tdm_est2 dm(db);
    for (const char16_t *u : {u"UN", u"CX", u"KG", u"FD"})
        salva(dm, Cadastro::Unidades, who, QString::fromUtf16(u) + QStringLiteral(" demo"),
              QString::fromUtf16(u));
    QList<QVariant> grupos;
    for (const char16_t *g : {u"Mercearia Demo", u"Bebidas Demo", u"Limpeza Demo"})
        grupos << salva(dm, Cadastro::Mercadoria, who, QString::fromUtf16(g));
    QList<QVariant> classes;
    for (const char16_t *c : {u"Classe A Demo", u"Classe B Demo", u"Classe C Demo"})
        classes << salva(dm, Cadastro::Classes, who, QString::fromUtf16(c));
    QList<QVariant> marcas;
    for (const char16_t *m : {u"Marca Aurora Fictícia", u"Marca Boreal Fictícia",
                              u"Marca Cometa Fictícia", u"Marca Delta Fictícia"})
        marcas << salva(dm, Cadastro::Marcas, who, QString::fromUtf16(m));

    static const ProdutoDemo produtos[] = {
        {u"ARROZ TIPO 1 DEMO 5KG", 0, 0, 0, u"FD", 18.5, 24.9, 120, u"7890000000017"},
        {u"FEIJAO CARIOCA DEMO 1KG", 0, 0, 1, u"UN", 6.2, 8.9, 200, u"7890000000024"},
        {u"ACUCAR CRISTAL DEMO 2KG", 0, 1, 2, u"UN", 7.1, 9.8, 150, u"7890000000031"},
        {u"CAFE TORRADO DEMO 500G", 0, 0, 3, u"UN", 11.4, 16.5, 90, u"7890000000048"},
        {u"OLEO DE SOJA DEMO 900ML", 0, 1, 0, u"UN", 5.9, 7.99, 180, u"7890000000055"},
        {u"MACARRAO ESPAGUETE DEMO 500G", 0, 1, 1, u"UN", 3.1, 4.59, 240, u"7890000000062"},
        {u"FARINHA DE TRIGO DEMO 1KG", 0, 2, 2, u"UN", 3.8, 5.29, 160, u"7890000000079"},
        {u"SAL REFINADO DEMO 1KG", 0, 2, 3, u"UN", 1.2, 2.19, 300, u"7890000000086"},
        {u"MOLHO DE TOMATE DEMO 340G", 0, 1, 0, u"UN", 1.9, 2.99, 220, u"7890000000093"},
        {u"BISCOITO MAISENA DEMO 400G", 0, 2, 1, u"UN", 3.4, 4.99, 130, u"7890000000109"},
        {u"LEITE EM PO DEMO 400G", 0, 0, 2, u"UN", 12.9, 17.9, 80, u"7890000000116"},
        {u"ACHOCOLATADO DEMO 400G", 0, 1, 3, u"UN", 5.6, 7.89, 110, u"7890000000123"},
        {u"REFRIGERANTE COLA DEMO 2L", 1, 0, 0, u"UN", 5.2, 7.49, 260, u"7890000000130"},
        {u"REFRIGERANTE GUARANA DEMO 2L", 1, 0, 1, u"UN", 4.8, 6.99, 240, u"7890000000147"},
        {u"AGUA MINERAL DEMO 1,5L", 1, 2, 2, u"UN", 1.1, 2.29, 400, u"7890000000154"},
        {u"SUCO DE UVA DEMO 1L", 1, 1, 3, u"UN", 6.9, 9.9, 90, u"7890000000161"},
        {u"CERVEJA PILSEN DEMO LATA 350ML", 1, 0, 0, u"CX", 32.0, 44.9, 60, u"7890000000178"},
        {u"ENERGETICO DEMO 250ML", 1, 1, 1, u"UN", 4.3, 6.49, 120, u"7890000000185"},
        {u"CHA GELADO DEMO 1,5L", 1, 2, 2, u"UN", 3.9, 5.79, 100, u"7890000000192"},
        {u"AGUA DE COCO DEMO 1L", 1, 2, 3, u"UN", 5.5, 7.99, 70, u"7890000000208"},
        {u"DETERGENTE NEUTRO DEMO 500ML", 2, 0, 0, u"UN", 1.6, 2.49, 300, u"7890000000215"},
        {u"SABAO EM PO DEMO 1KG", 2, 0, 1, u"UN", 8.9, 12.9, 140, u"7890000000222"},
        {u"AGUA SANITARIA DEMO 2L", 2, 1, 2, u"UN", 3.2, 4.69, 160, u"7890000000239"},
        {u"DESINFETANTE LAVANDA DEMO 2L", 2, 1, 3, u"UN", 4.1, 5.99, 130, u"7890000000246"},
        {u"AMACIANTE DEMO 2L", 2, 1, 0, u"UN", 7.4, 10.49, 100, u"7890000000253"},
        {u"ESPONJA MULTIUSO DEMO C/3", 2, 2, 1, u"UN", 2.1, 3.49, 250, u"7890000000260"},
        {u"LIMPADOR MULTIUSO DEMO 500ML", 2, 2, 2, u"UN", 2.9, 4.29, 180, u"7890000000277"},
        {u"PAPEL TOALHA DEMO C/2", 2, 0, 3, u"UN", 3.7, 5.49, 150, u"7890000000284"},
        {u"SACO DE LIXO DEMO 50L C/10", 2, 2, 0, u"UN", 4.4, 6.29, 120, u"7890000000291"},
        {u"ALCOOL 70 DEMO 1L", 2, 0, 1, u"KG", 6.1, 8.79, 110, u"7890000000307"},
    };

    const stock::ParametrosCadastroProduto parametros = stock::lerParametrosCadastroProduto(db);
    for (const ProdutoDemo &p : produtos) {
        stock::GravacaoProduto g;
        g.novo = true;
        g.produto = QVariantMap{
            {QStringLiteral("COD_EMP"), who.company},
            {QStringLiteral("DESCRICAO"), QString::fromUtf16(p.descricao)},
            {QStringLiteral("GRUPO"), grupos.at(p.grupo)},
            {QStringLiteral("CLASSE"), classes.at(p.classe)},
            {QStringLiteral("MARCA"), marcas.at(p.marca)},
            {QStringLiteral("UNID"), QString::fromUtf16(p.unidade)},
            {QStringLiteral("PESO_LIQ"), 1.0},
            {QStringLiteral("PESO_BRUTO"), 1.1},
            {QStringLiteral("VR_COMPRA"), p.compra},
            {QStringLiteral("VR_VENDA"), p.venda},
            {QStringLiteral("LUCRO"), (p.venda / p.compra - 1.0) * 100.0},
            {QStringLiteral("COMISSAO"), 0.0},
            {QStringLiteral("ICMS"), 18.0},
            {QStringLiteral("ORIG_MERC"), QStringLiteral("0")},
            {QStringLiteral("SITTRIBUT"), QStringLiteral("00")},
            {QStringLiteral("TIPO_INF_FISC"), QStringLiteral("1")},
            {QStringLiteral("INC_ICM"), QStringLiteral("S")},
            {QStringLiteral("FATOR"), 1.0},
            {QStringLiteral("FATORUN"), QString::fromUtf16(p.unidade)},
            {QStringLiteral("PE_QTD"), 1.0},
            {QStringLiteral("PE_UNID"), QString::fromUtf16(p.unidade)},
            {QStringLiteral("DT_CADASTRO"), QDateTime::currentDateTime()},
            {QStringLiteral("PROCODBAR"), QString::fromUtf16(p.ean)},
        };
        g.linhasFiscais = {{{QStringLiteral("CFOP"), QStringLiteral("5102")},
                            {QStringLiteral("UF"), QStringLiteral("SP")},
                            {QStringLiteral("ALIQ_ICMS"), 18.0}}};
        const stock::ResultadoGravacao r = stock::GravarProduto(db, parametros, g);
        if (!r.gravado)
            throw Error(r.mensagem);
        for (int filial : {1, 2}) {
            db::Transaction tx(db);
            stock::MovimentaEstoque(db, who.company, filial, r.codigo,
                                    QString::fromUtf16(p.unidade), QStringLiteral("E"),
                                    filial == 1 ? p.estoque : p.estoque / 2,
                                    QStringLiteral("Estoque inicial de demonstração"), who.nickname,
                                    QStringLiteral("2"));
            tx.commit();
        }
    }
}

} // namespace tarvo::shell
