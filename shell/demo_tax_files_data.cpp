#include "shell/demo_tax_files_data.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "taxbooks/efd/dados_contabilista.h"
#include "taxbooks/tax_file_parameters.h"

#include <QDir>
#include <QFile>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

// The company row and one row per branch, as the parameters window's "Novo", "+" and "Salvar".
void salvaParametrosSped(db::Database &db, const UsuarioDemo &who)
{
    taxbooks::TaxFileParameters parametros(db);
    parametros.Abre(who.company);
    parametros.Novo();
    db::Dataset &empresa = parametros.adotblParam_EFDPISCOFINS;
    const auto e = [&empresa](const char *campo, const QVariant &valor) {
        empresa.FieldByName(QLatin1String(campo)).SetValue(valor);
    };
    e("IND_SIT_ESP", u""_s);
    e("IND_NAT_PJ", u"00"_s);            // a company in general
    e("IND_TIPO_ATIV", u"2"_s);          // trade
    e("COD_INC_TRIB", u"1"_s);           // non-cumulative regime only
    e("COD_IND_MET_CRED_COMUM", u"1"_s); // direct appropriation
    e("COD_IND_TIPO_CONTR_PER", u"1"_s); // basic rates only
    e("IND_APUR_IPI", u"0"_s);           // monthly
    e("VERSAO_LAYOUT", u"006"_s);
    e("VERSAO_LAYOUT_SPED_FISCAL", u"018"_s);
    e("BLOCO_K_PADRAO", u"N"_s); // a distributor keeps no production
    db::Dataset &filiais = parametros.adodtsParamSPEDFiliais;
    for (parametros.adodtsDivisao.First(); !parametros.adodtsDivisao.Eof();
         parametros.adodtsDivisao.Next()) {
        if (!parametros.AdicionaFilial())
            throw Error(u"Parâmetros SPED de demonstração: filial não incluída."_s);
        filiais.FieldByName(u"COD_DIV"_s)
            .SetValue(parametros.adodtsDivisao.FieldByName(u"COD_DIV"_s).Value());
        filiais.FieldByName(u"LEIAUTE_K010"_s).SetValue(0);
        filiais.Post();
    }
    const taxbooks::Validacao v = parametros.Salva();
    if (!v.aceita())
        throw Error(v.mensagem);
}

void salvaContabilista(db::Database &db, const UsuarioDemo &who)
{
    const QString pasta = demoTaxFilesFolder();
    if (!QDir().mkpath(pasta))
        throw Error(u"Não foi possível criar a pasta %1."_s.arg(pasta));
    QFile::setPermissions(pasta,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    taxbooks::efd::DadosContabilista c;
    c.empresa = who.company;
    c.crc = QString::fromUtf16(DemoAccountantCrc);
    c.nome = QString::fromUtf16(DemoAccountantName);
    c.cpf = u"52998224725"_s;
    c.cnpj = u"11444777000161"_s;
    c.endereco = u"RUA DOS CONTADORES DEMO"_s;
    c.numero = u"77"_s;
    c.bairro = u"CENTRO"_s;
    c.codCid = db.scalar(u"SELECT MIN(COD_CID) FROM TCIDADES WHERE COD_EMP = ? AND UF = 'SP'"_s,
                         {who.company})
                   .toInt();
    c.cep = u"01001000"_s;
    c.telefone = u"1130001000"_s;
    c.email = u"contadora@demonstracao.invalid"_s;
    c.pathArquivo = pasta;
    c.pathArquivoSpedFiscal = pasta;
    if (const auto recusa = taxbooks::efd::ValidaDadosContabilista(c))
        throw Error(recusa->mensagem);
    taxbooks::efd::GravaContabilista(db, c, {});
}

} // namespace

QString demoTaxFilesFolder()
{
    return homePath(u"SPED/"_s);
}

void PreencheArquivosFiscaisDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    salvaParametrosSped(db, who);
    salvaContabilista(db, who);
}

} // namespace tarvo::shell
