#include "shell/demo_cadastros_admin.h"

#include "admin/cadastro_filiais.h"
#include "admin/cadastro_fornecedores.h"
#include "admin/cadastro_vendedores.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "shell/demo_data.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheCadastrosAdministracaoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The demo's home city and 30-day term.
    const int cidade = db.scalar(u"SELECT MIN(COD_CID) FROM TCIDADES WHERE COD_EMP = ? AND"
                                 " UF = 'SP'"_s,
                                 {who.company})
                           .toInt();
    const int cpg = db.scalar(u"SELECT MIN(COD_PAGTO) FROM TCPG WHERE COD_EMP = ? AND"
                              " DESCRICAO = '30 DIAS DEMO'"_s,
                              {who.company})
                        .toInt();
    admin::CadastroFornecedor f;
    f.razaoSocial = u"FRIOS SERRA AZUL FICTICIA LTDA"_s;
    f.fantasia = QString::fromUtf16(DemoFornecedorContato);
    f.cnpj = u"11444777000161"_s;
    f.ie = u"110042490114"_s;
    f.endereco = u"RUA DAS CAMARAS FRIAS DEMO"_s;
    f.numero = u"300"_s;
    f.bairro = u"DISTRITO INDUSTRIAL"_s;
    f.cep = u"01001000"_s;
    f.cidade = cidade;
    f.uf = u"SP"_s;
    f.cpg = cpg;
    f.telefones = u"1133330000"_s;
    f.contatos << admin::ContatoFornecedor{
        {}, QString::fromUtf16(DemoContatoFornecedor), u"11999990000"_s,
        u"marcos@friosserra.demo"_s, cpg};
    admin::GravaFornecedorCadastro(db, f, who.company, {who.user, who.name});
    // The first seller also offers the demo price list on its handheld beside its own.
    const QVariant vendedor =
        db.scalar(u"SELECT MIN(COD_VEND) FROM VD_VENDEDOR WHERE COD_EMP = ?"_s, {who.company});
    const QVariant lista =
        db.scalar(u"SELECT MIN(COD_LSTPRC) FROM VD_LISTAPRECO WHERE COD_EMP = ?"_s, {who.company});
    if (!vendedor.isNull() && !lista.isNull())
        admin::AdicionaListaVendedor(db, who.company, vendedor.toInt(), lista.toString(),
                                     {who.user, who.name});
}

void SalvaSegundaFilialDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    admin::CadastroFilial f;
    f.razaoSocial = u"Distribuidora Demonstração Ltda - Filial Norte"_s;
    f.nomeFantasia = u"Filial Norte"_s;
    f.matriz = u"N"_s;
    f.matrizPadrao = u"N"_s;
    f.uf = u"SP"_s;
    f.codCidIbge = u"3550308"_s;
    f.cidade = u"SÃO PAULO"_s;
    f.cnpj = u"12345678000276"_s;
    f.ie = u"123456785016"_s;
    f.cep = u"01001000"_s;
    f.endereco = u"RUA DO ARMAZEM DEMO"_s;
    f.numero = u"250"_s;
    f.bairro = u"CENTRO"_s;
    f.telefones = u"1130000000"_s;
    f.crt = 3;
    // 5102 is the branches' internal operation that SINTEGRA declares.
    f.codCfo = 5102;
    f.virtualFilial = u"N"_s;
    // The demo's records, invoices and transfers name it as branch 2.
    if (admin::GravaFilial(db, f, who.company, {who.user, who.name}) != 2)
        throw Error(u"Filial de demonstração com código inesperado."_s);
}

} // namespace tarvo::shell
