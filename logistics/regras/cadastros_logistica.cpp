#include "logistics/regras/cadastros_logistica.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/dates.h"
#include "framework/core/fixed_width.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "sales/parametros_venda.h"

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// A field the record does not hold fails naming it: read as empty, a check would pass.
QString texto(const db::Dataset &row, const char *campo)
{
    const db::Field &f = row.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QString() : f.AsString();
}

bool vazio(const db::Dataset &row, const char *campo)
{
    return texto(row, campo).trimmed().isEmpty();
}

bool existe(db::Database &db, const QString &sql, const QVariantList &valores)
{
    return db.exec(sql, valores).next();
}

RecusaCadastro recusa(const QString &mensagem, const char *campo, const char *tipo = "I")
{
    return {mensagem, QString::fromLatin1(campo), QString::fromLatin1(tipo)};
}

RecusaCadastro erro(const QString &mensagem)
{
    return {mensagem, QString(), u"E"_s};
}

// A CPF (11) or CNPJ (14) with its check digits right.
bool documentoValido(const QString &doc)
{
    const QString d = doc.trimmed();
    if (d.size() != 11 && d.size() != 14)
        return false;
    try {
        return ValidaCPFCNPJ(d) != u" "_s;
    } catch (const std::exception &) {
        return false;
    }
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

} // namespace

const CadastroLogistica &CadastroItinerario()
{
    static const CadastroLogistica c{u"LG_ITINERARIO"_s, u"ITNCOD"_s, 1, 1};
    return c;
}
const CadastroLogistica &CadastroMotorista()
{
    static const CadastroLogistica c{u"LG_MOTORISTA"_s, u"COD_MOT"_s, 1, 3};
    return c;
}
const CadastroLogistica &CadastroVeiculo()
{
    static const CadastroLogistica c{u"LG_VEICULO"_s, u"COD_VEI"_s, 1, 4};
    return c;
}
const CadastroLogistica &CadastroFuncSeparacao()
{
    static const CadastroLogistica c{u"LG_FUNCIONARIO_SEPARACAO"_s, u"COD_FUNC"_s, 1, 5};
    return c;
}
const CadastroLogistica &CadastroFreteFixo()
{
    static const CadastroLogistica c{u"VD_FRETE_FIXO"_s, QString(), 1, 6};
    return c;
}
const CadastroLogistica &CadastroEventoVeiculo()
{
    static const CadastroLogistica c{u"LG_EVENTO_VEICULO"_s, u"COD_EVTO"_s, 4, 1};
    return c;
}
const CadastroLogistica &CadastroLancEvento()
{
    static const CadastroLogistica c{u"LG_LANC_EVENTO_VEICULO"_s, u"COD_LANC"_s, 4, 2};
    return c;
}
const CadastroLogistica &CadastroTabelaFrete()
{
    // The code is ours to number: the db layer has no identity columns.
    static const CadastroLogistica c{u"LG_TABELA_FRETE"_s, u"COD_FRETE"_s, 7, 3};
    return c;
}

void AntesDeGravarCadastro(db::Database &db, const CadastroLogistica &cadastro, db::Dataset &row,
                           bool inserindo)
{
    const db::TRyApplicationContextUserData user = usuario();
    app::exigeDireito(db, db::currentCompany(), user.userCode, u"Logística"_s, cadastro.menu,
                      cadastro.item, inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    if (inserindo && !cadastro.colunaCodigo.isEmpty())
        row.FieldByName(cadastro.colunaCodigo)
            .SetValue(app::ProximoCodigo(db, cadastro.colunaCodigo, cadastro.tabela));
}

void AntesDeExcluirCadastro(db::Database &db, const CadastroLogistica &cadastro)
{
    app::exigeDireito(db, db::currentCompany(), usuario().userCode, u"Logística"_s, cadastro.menu,
                      cadastro.item, app::Direito::Excluir);
}

// --- Itineraries.

bool ItinerarioPorFilial(db::Database &db)
{
    return sales::ParametrosVenda::le(db).FILIAL_ITINERARIO.trimmed() == u"S"_s;
}

RecusaCadastro VerificaItinerario(const db::Dataset &itinerario, bool porFilial)
{
    if (porFilial && texto(itinerario, "COD_DIV").toInt() == 0)
        return recusa(u"Informe a Filial!"_s, "COD_DIV");
    if (vazio(itinerario, "ITNDES"))
        return recusa(u"Informe a Descrição"_s, "ITNDES");
    return {};
}

RecusaCadastro VerificaExclusaoItinerario(db::Database &db, int company, int itncod)
{
    if (existe(db, u"SELECT 1 FROM LG_ROMANEIO WHERE COD_EMP = ? AND ITNCOD = ?"_s,
               {company, itncod}))
        return erro(u"Exclusão não permitida! Itinerário vinculado à um ou mais romaneios."_s);
    if (existe(db, u"SELECT 1 FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND ITN_COD = ?"_s,
               {company, itncod}))
        return erro(u"Exclusão não permitida! Itinerário vinculado à um ou mais lotes."_s);
    return {};
}

// --- Drivers.

RecusaCadastro VerificaMotorista(const db::Dataset &motorista)
{
    if (vazio(motorista, "NOME"))
        return recusa(u"Informe o nome de motorista"_s, "NOME");
    if (vazio(motorista, "CNH"))
        return recusa(u"Informe a CNH"_s, "CNH");
    if (motorista.FieldByName(u"DT_VALIDADE_CNH"_s).IsNull())
        return recusa(u"Informe a validade da CNH."_s, "DT_VALIDADE_CNH");
    return {};
}

bool CnhVencida(const db::Dataset &motorista, const QDate &hoje)
{
    const QDate validade = motorista.FieldByName(u"DT_VALIDADE_CNH"_s).AsDateTime().date();
    return validade.isValid() && validade < hoje;
}

RecusaCadastro VerificaCPFMotorista(const db::Dataset &motorista)
{
    // The check digits are left to the MDF-e, which refuses a wrong CPF.
    const QString cpf = texto(motorista, "CPF").trimmed();
    if (!cpf.isEmpty() && cpf.size() != 11)
        return recusa(u"Informe corretamente o CPF!"_s, "CPF");
    return {};
}

QString NomeMotoristaGravado(const QString &nome)
{
    QString n = nome;
    return n.replace(u'Ç', u'C');
}

RecusaCadastro VerificaExclusaoMotorista(db::Database &db, int company, int codMot)
{
    if (existe(db, u"SELECT 1 FROM LG_VEICULO WHERE COD_EMP = ? AND COD_MOTPDR = ?"_s,
               {company, codMot}))
        return erro(u"Exclusão não permitida. Motorista vinculado à um ou mais veículos!"_s);
    if (existe(db, u"SELECT 1 FROM LG_ROMANEIO WHERE COD_EMP = ? AND COD_MOT = ?"_s,
               {company, codMot}))
        return erro(u"Exclusão não permitida. Motorista vinculado à um ou mais romaneios!"_s);
    return {};
}

// --- Vehicles.

namespace {

void preencheZeros(db::Dataset &veiculo, const char *campo, int largura)
{
    const QString valor = texto(veiculo, campo).trimmed();
    if (!valor.isEmpty())
        veiculo.FieldByName(QString::fromLatin1(campo))
            .SetValue(CompletaZeros(valor.toLongLong(), largura, 0));
}

RecusaCadastro verificaProprietario(const db::Dataset &v)
{
    // Tested as stored, not trimmed.
    const auto semValor = [&v](const char *campo) { return texto(v, campo).isEmpty(); };
    if (semValor("NOME_PROPRIETARIO"))
        return recusa(u"Informe o nome do proprietário!"_s, "NOME_PROPRIETARIO");
    if (semValor("DOC_PROPRIETARIO"))
        return recusa(u"Informe o CNPJ/CPF do proprietário!"_s, "DOC_PROPRIETARIO");
    if (!documentoValido(texto(v, "DOC_PROPRIETARIO")))
        return recusa(u"CNPJ/CPF do proprietário inválido!"_s, "DOC_PROPRIETARIO");
    if (semValor("IE_PROPRIETARIO"))
        return recusa(u"Informe a inscrição estadual do proprietário!"_s, "IE_PROPRIETARIO");
    if (semValor("RNTRC_PROPRIETARIO"))
        return recusa(u"Informe o RNTRC do proprietário!"_s, "RNTRC_PROPRIETARIO");
    if (semValor("UF_PROPRIETARIO"))
        return recusa(u"Informe a UF do proprietário!"_s, "UF_PROPRIETARIO");
    if (semValor("TIPO_PROPRIETARIO"))
        return recusa(u"Informe o tipo do proprietário!"_s, "TIPO_PROPRIETARIO");
    return {};
}

RecusaCadastro verificaValePedagio(const db::Dataset &v)
{
    const QString fornecedor = texto(v, "CNPJ_FORN_VALEPEDAGIO").trimmed();
    if (!fornecedor.isEmpty() && (fornecedor == u"00000000000000"_s || !documentoValido(fornecedor)))
        return recusa(u"CNPJ do fornecedor do Vale Pedágio inválido!"_s, "CNPJ_FORN_VALEPEDAGIO");
    const QString pagador = texto(v, "CNPJ_PAGADOR_VALEPEDAGIO").trimmed();
    if (!pagador.isEmpty() && (pagador == u"00000000000000"_s || pagador == u"00000000000"_s ||
                               !documentoValido(pagador)))
        return recusa(u"CNPJ/CPF do pagador do Vale Pedágio inválido!"_s,
                      "CNPJ_PAGADOR_VALEPEDAGIO");
    return {};
}

} // namespace

RecusaCadastro VerificaVeiculo(db::Dataset &veiculo)
{
    if (vazio(veiculo, "MODELO"))
        return recusa(u"Informe o Modelo"_s, "MODELO");
    if (vazio(veiculo, "PLACA"))
        return recusa(u"Informe a Placa"_s, "PLACA");
    if (vazio(veiculo, "CAPAC_KG"))
        return recusa(u"Informe a Capacidade"_s, "CAPAC_KG");
    if (vazio(veiculo, "COD_MOTPDR"))
        return recusa(u"Informe o Motorista"_s, "COD_MOTPDR");
    preencheZeros(veiculo, "RNTRC", 8);
    if (!vazio(veiculo, "CIOT")) {
        preencheZeros(veiculo, "CIOT", 12);
        if (vazio(veiculo, "CNPJCPF_CIOT"))
            return recusa(u"Informe o CNPJ/CPF do CIOT"_s, "CNPJCPF_CIOT");
        if (!documentoValido(texto(veiculo, "CNPJCPF_CIOT")))
            return recusa(u"CNPJ/CPF do CIOT inválido!"_s, "CNPJCPF_CIOT");
    }
    if (texto(veiculo, "VEICULO_TERCEIROS") == u"S"_s) {
        const RecusaCadastro r = verificaProprietario(veiculo);
        if (!r.aceita())
            return r;
    }
    return verificaValePedagio(veiculo);
}

RecusaCadastro VerificaExclusaoVeiculo(db::Database &db, int company, int codVei)
{
    if (existe(db, u"SELECT 1 FROM LG_LANC_EVENTO_VEICULO WHERE COD_EMP = ? AND COD_VEI = ?"_s,
               {company, codVei}))
        return erro(u"Exclusão não permitida. Veículo vinculado à um ou mais eventos!"_s);
    if (existe(db, u"SELECT 1 FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_VEI = ?"_s,
               {company, codVei}))
        return erro(u"Exclusão não permitida. Veículo vinculado à um ou mais lotes!"_s);
    // Loads keep naming their vehicle in their history, reports and reprints.
    if (existe(db, u"SELECT 1 FROM LG_ROMANEIO WHERE COD_EMP = ? AND COD_VEI = ?"_s,
               {company, codVei}))
        return erro(u"Exclusão não permitida. Veículo vinculado à um ou mais romaneios!"_s);
    return {};
}

// --- Vehicle event types and postings.

RecusaCadastro VerificaEventoVeiculo(const db::Dataset &evento)
{
    if (vazio(evento, "COD_FIL"))
        return recusa(u"Informe a Filial"_s, "COD_FIL");
    if (vazio(evento, "DESCRICAO"))
        return recusa(u"Informe a Descrição"_s, "DESCRICAO");
    return {};
}

RecusaCadastro VerificaExclusaoEventoVeiculo(db::Database &db, int company, int codFil, int codEvto)
{
    if (existe(db,
               u"SELECT 1 FROM LG_LANC_EVENTO_VEICULO WHERE COD_EMP = ? AND COD_FIL = ?"
               " AND COD_EVTO = ?"_s,
               {company, codFil, codEvto}))
        return erro(u"Exclusão não permitida!"_s);
    return {};
}

RecusaCadastro VerificaLancEvento(const db::Dataset &lancamento)
{
    if (vazio(lancamento, "COD_FIL"))
        return recusa(u"Informe a Filial"_s, "COD_FIL");
    if (vazio(lancamento, "COD_VEI"))
        return recusa(u"Informe o Veículo"_s, "COD_VEI");
    if (vazio(lancamento, "COD_MOT"))
        return recusa(u"Informe o Motorista"_s, "COD_MOT");
    if (lancamento.FieldByName(u"DATAHORA"_s).IsNull())
        return recusa(u"Informe a data"_s, "DATAHORA");
    return {};
}

RecusaCadastro LeDataHoraEvento(const QString &textoDigitado, QDateTime &dataHora)
{
    const QString t = textoDigitado.trimmed();
    // The empty mask ("  /  /     :  ") counts as nothing typed.
    QString semMascara = t;
    semMascara.remove(u'/').remove(u':').remove(u' ');
    if (semMascara.isEmpty())
        return recusa(u"Informe a Data do Evento"_s, "DATAHORA");
    const QStringList partes = t.split(u' ', Qt::SkipEmptyParts);
    const std::optional<QDate> data = partes.isEmpty() ? std::nullopt : lerDataBR(partes.first());
    const QTime hora = partes.size() == 2 ? QTime::fromString(partes.at(1), u"HH:mm"_s) : QTime();
    if (!data || !hora.isValid() || partes.size() != 2)
        return recusa(u"Informe uma Data válida"_s, "DATAHORA");
    dataHora = QDateTime(*data, hora);
    return {};
}

// --- Fixed freight per state.

RecusaCadastro VerificaFreteFixo(const db::Dataset &frete)
{
    if (vazio(frete, "UF"))
        return recusa(u"Informe a UF !"_s, "UF");
    return {};
}

void CarimbaFreteFixo(db::Database &db, db::Dataset &frete, bool inserindo)
{
    const db::TRyApplicationContextUserData user = usuario();
    const QDateTime agora = db::DataHoraServidor(db);
    const QString sufixo = inserindo ? u"_CADASTRO"_s : u"_ALT"_s;
    frete.FieldByName((inserindo ? u"COD_USER_CADASTRO"_s : u"COD_USER_ALT"_s))
        .SetValue(user.userCode);
    frete.FieldByName(u"USUARIO"_s + sufixo).SetValue(user.name.left(30));
    frete.FieldByName(u"DT_HR"_s + sufixo).SetValue(agora);
}

QString MensagemFalhaFreteFixo(const QString &original)
{
    return u"Erro na gravação de frete fixo. Verifique se UF já cadastrada.\r\rMsg Original.: "_s +
           original;
}

// --- Freight table.

bool ChaveTabelaFrete::operator==(const ChaveTabelaFrete &o) const
{
    const auto igual = [](const QVariant &a, const QVariant &b) {
        return (a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && a.toInt() == b.toInt());
    };
    return igual(rede, o.rede) && igual(cidade, o.cidade) && tipo == o.tipo;
}

ChaveTabelaFrete ChaveDe(const db::Dataset &frete)
{
    const auto codigo = [&frete](const char *campo) {
        const QString t = texto(frete, campo).trimmed();
        return t.isEmpty() || t.toInt() == 0 ? QVariant() : QVariant(t.toInt());
    };
    return {codigo("COD_REDE"), codigo("COD_CIDADE"), texto(frete, "TIPO").trimmed()};
}

RecusaCadastro VerificaTabelaFrete(db::Database &db, const db::Dataset &frete,
                           const ChaveTabelaFrete *chaveAntes)
{
    if (vazio(frete, "DESCRICAO"))
        return recusa(u"Informe a Descrição"_s, "DESCRICAO");
    if (vazio(frete, "VALOR_KG"))
        return recusa(u"Informe o Valor por KG"_s, "VALOR_KG");
    if (vazio(frete, "KG_MINIMO"))
        return recusa(u"Informe o Peso Mínimo"_s, "KG_MINIMO");
    const ChaveTabelaFrete chave = ChaveDe(frete);
    if (chave.rede.isNull() && chave.cidade.isNull())
        return {};
    if (chaveAntes && *chaveAntes == chave)
        return {};
    // Null-safe comparisons written out: "= ?" never matches a null on either engine.
    QString sql = u"SELECT 1 FROM LG_TABELA_FRETE WHERE COD_EMP = ? AND TIPO = ?"_s;
    QVariantList valores{texto(frete, "COD_EMP").toInt(), chave.tipo};
    const auto compara = [&sql, &valores](const char *coluna, const QVariant &valor) {
        if (valor.isNull()) {
            sql += u" AND (%1 IS NULL OR %1 = 0)"_s.arg(QLatin1String(coluna));
        } else {
            sql += u" AND %1 = ?"_s.arg(QLatin1String(coluna));
            valores << valor;
        }
    };
    compara("COD_CIDADE", chave.cidade);
    compara("COD_REDE", chave.rede);
    const QString codigo = texto(frete, "COD_FRETE").trimmed();
    if (!codigo.isEmpty()) {
        sql += u" AND COD_FRETE <> ?"_s;
        valores << codigo.toInt();
    }
    try {
        if (existe(db, sql, valores))
            return erro(u"Já existe uma Tabela de Frete equivalente, impossível gravar registro!"_s);
    } catch (const std::exception &e) {
        return erro(u"ERRO ao pesquisar cadastros equivalentes!\rMsg.Original: "_s +
                    QString::fromUtf8(e.what()));
    }
    return {};
}

RecusaCadastro VerificaExclusaoTabelaFrete(db::Database &db, int company, int codFrete)
{
    if (existe(db, u"SELECT 1 FROM TCLIENTES WHERE COD_EMP = ? AND TAB_FRETE = ?"_s,
               {company, codFrete}))
        return erro(u"Exclusão não permitida! Cadastro vinculado à um ou mais Clientes"_s);
    return {};
}

QString UFDaCidade(db::Database &db, int company, const QVariant &cidade)
{
    if (cidade.isNull() || cidade.toInt() <= 0)
        return {};
    return db.scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                     {company, cidade.toInt()})
        .toString();
}

} // namespace tarvo::logistics
