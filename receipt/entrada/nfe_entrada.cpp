/*
 * Loads a received NF-e into the state of an entry screen and checks it before integration. Abre
 * reads parameters, files, branches and CFOPs; choosing a file from the list or the dialog sets
 * the source flags and then runs CarregaArquivoXML. That method opens the document, finds the
 * receiving branch, and only then replaces the loaded document, its header and its items. Failures
 * are shown as messages and reported as false, with focoSugerido naming the control to focus where
 * there is one. ValidaDataEntrada and ValidaCabecalhoEntrada test what the user has since filled
 * in.
 */
#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/xml/xml_errors.h"
#include "nfe/xml_nfe_proc.h"
#include "receipt/entrada/nfe_entrada_numeros.h"

#include <QDir>
#include <algorithm>

namespace tarvo::receipt {

namespace {

// Unlike a trimming reader, this keeps any padding of the column, so callers that compare the text
// must trim it themselves.
QString textoDe(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// dd/mm/yyyy of an ISO date or date-time text (its first ten characters).
QDate dataDoDocumento(const QString &texto)
{
    // No zone conversion takes place: "2024-03-05T22:10:00-03:00" gives 5 March, the day written
    // in the document. Text in another form gives an invalid date.
    return QDate::fromString(texto.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

// Installations with one branch may skip the destination check ([NFE] ENTRADA_FILIAL_UNICA=S
// in KELM.INI): every document then goes to branch 1. Off unless set.
bool filialUnicaConfigurada()
{
    // The file is read again at each call, so a changed setting applies from the next document
    // loaded.
    const db::KelmIni ini = db::KelmIni::load(homePath(QStringLiteral("KELM.INI")));
    return ini.readString(QStringLiteral("NFE"), QStringLiteral("ENTRADA_FILIAL_UNICA"), QString())
               .trimmed()
               .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The company is taken once, here, and later queries use that stored value. The three callables
// get their default behaviour; the first captures this object's address, while the other two act
// on the object passed to them.
NFeEntrada::NFeEntrada(db::Database &db) : db_(db), empresa_(db::currentCompany())
{
    descartaVinculosPedidos = [this] { vinculoPedidosCompra.Limpa(); };
    vinculaPedidosDoDocumento = [](NFeEntrada &r) { r.VinculaPedidosDoDocumento(); };
    aplicaTributacaoProduto = [](NFeEntrada &r, ItemXMLEntrada &item) {
        r.AplicaTributacaoProduto(item);
    };
}

void NFeEntrada::CarregaParametros()
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT PATH_XML_ENTRADA, TIPO_VINC_PROD_EDI, "
                                          "ORIGEM_TRIB_EDI, HAB_CAMPOS_ORIG_NF FROM CE_PARAMETRO"));
    const db::RowSet r = db::RowSet::fromQuery(q);
    // Reset before the row is tested, so an empty table leaves the defaults and not the values of
    // an earlier load.
    parametros = {};
    if (r.isEmpty())
        return;
    parametros.PATH_XML_ENTRADA = textoDe(r.value(0, QStringLiteral("PATH_XML_ENTRADA")));
    parametros.TIPO_VINC_PROD_EDI = r.value(0, QStringLiteral("TIPO_VINC_PROD_EDI")).toInt();
    parametros.ORIGEM_TRIB_EDI = r.value(0, QStringLiteral("ORIGEM_TRIB_EDI")).toInt();
    parametros.HAB_CAMPOS_ORIG_NF = textoDe(r.value(0, QStringLiteral("HAB_CAMPOS_ORIG_NF")));
}

// Lists every branch of the company, with no restriction by user, and replaces the previous list.
void NFeEntrada::CarregaFiliais()
{
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL, UF, COD_CFO, "
                                          "HABREG53SINTEGRA FROM TDIVISAO WHERE COD_EMP = ? "
                                          "ORDER BY COD_DIV"),
                           {empresa_});
    const db::RowSet r = db::RowSet::fromQuery(q);
    filiais.clear();
    for (qsizetype i = 0; i < r.size(); ++i) {
        FilialEntrada f;
        f.COD_DIV = r.value(i, QStringLiteral("COD_DIV")).toInt();
        f.Filial = QStringLiteral("00") + QString::number(f.COD_DIV) + QLatin1Char('-') +
                   textoDe(r.value(i, QStringLiteral("RAZAO_SOCIAL")));
        f.UF = textoDe(r.value(i, QStringLiteral("UF")));
        f.COD_CFO = r.value(i, QStringLiteral("COD_CFO")).toInt();
        f.HABREG53SINTEGRA = textoDe(r.value(i, QStringLiteral("HABREG53SINTEGRA")));
        filiais << f;
    }
}

void NFeEntrada::CarregaCFOPs()
{
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT COD_CFO, DESCRICAO, COD_FISCAL, EST, CONTAS, ESTORNO, FORA_ESTADO,"
                       " DEVOLUCAO_PEDVDA, TRANSFERENCIA, COD_FISCAL_CP_TRANSF, HAB_PRECIFICACAO,"
                       " HAB_COMPRAS, LANCAMENTO_FISCAL FROM TCFO WHERE COD_EMP = ?"
                       " ORDER BY COD_FISCAL, COD_CFO"),
        {empresa_});
    const db::RowSet r = db::RowSet::fromQuery(q);
    adodtsLckCFOPCodFiscal.clear();
    for (qsizetype i = 0; i < r.size(); ++i) {
        auto t = [&](const char *c) { return textoDe(r.value(i, QString::fromLatin1(c))); };
        CFOPEntrada c;
        c.COD_CFO = r.value(i, QStringLiteral("COD_CFO")).toInt();
        c.DESCRICAO = t("DESCRICAO");
        // Only COD_FISCAL and its transfer counterpart are trimmed, as they are matched as codes.
        // The flags keep their stored text, and MOV_ESTOQUE is not read, so it stays at its
        // initial value.
        c.COD_FISCAL = t("COD_FISCAL").trimmed();
        c.EST = t("EST");
        c.CONTAS = t("CONTAS");
        c.ESTORNO = t("ESTORNO");
        c.FORA_ESTADO = t("FORA_ESTADO");
        c.DEVOLUCAO_PEDVDA = t("DEVOLUCAO_PEDVDA");
        c.TRANSFERENCIA = t("TRANSFERENCIA");
        c.COD_FISCAL_CP_TRANSF = t("COD_FISCAL_CP_TRANSF").trimmed();
        c.HAB_PRECIFICACAO = t("HAB_PRECIFICACAO");
        c.HAB_COMPRAS = t("HAB_COMPRAS");
        c.LANCAMENTO_FISCAL = t("LANCAMENTO_FISCAL");
        adodtsLckCFOPCodFiscal << c;
    }
}

QList<CFOPEntrada> NFeEntrada::cfopsPorDescricao() const
{
    QList<CFOPEntrada> lista = adodtsLckCFOPCodFiscal;
    // The stable sort works on a copy and keeps rows with equal descriptions in their COD_FISCAL
    // order. QString's operator compares character codes, so capitals come before small letters
    // and accented ones after both.
    std::stable_sort(lista.begin(), lista.end(), [](const CFOPEntrada &a, const CFOPEntrada &b) {
        return a.DESCRICAO < b.DESCRICAO;
    });
    return lista;
}

void NFeEntrada::leNaoProcessadasPermitidas()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Only the row's existence counts, not its ALTERAR.
    mostraNaoProcessadas =
        db_.scalar(QStringLiteral("SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND "
                                  "COD_USER = ? AND SISTEMA = ? AND MENU = 2 AND ITEM = 3"),
                   {empresa_, usuario.userCode, QStringLiteral("Estoques")})
            .toInt() > 0;
}

void NFeEntrada::RecarregaArquivos()
{
    // Cleared before the folder is read, so that a failure leaves neither old names nor an old
    // selection.
    arquivos.clear();
    arquivoSelecionado.clear();
    const std::optional<QStringList> lista =
        ListaArquivosEntrada(PastaArquivosEntrada(parametros.PATH_XML_ENTRADA));
    if (!lista) {
        MensagemSistema(QStringLiteral("Não existem arquivos no diretório parametrizado. "
                                       "Verifique a parametrização!"),
                        QStringLiteral("E"));
        return;
    }
    arquivos = *lista;
    // value(0) gives an empty string for an empty list, so a folder without files selects nothing
    // and shows no message.
    arquivoSelecionado = arquivos.value(0);
}

// The parameters must be loaded first, because the file list is read from the folder they name.
void NFeEntrada::Abre()
{
    CarregaParametros();
    RecarregaArquivos();
    CarregaFiliais();
    CarregaCFOPs();
    leNaoProcessadasPermitidas();
}

void NFeEntrada::SelecionaArquivoDaLista(const QString &nome)
{
    arquivoSelecionado = nome;
    // An empty name leaves the dialog flag alone: if it is 1, CarregaArquivoXML loads the dialog's
    // file again; if it is 0, there is no path and nothing is loaded.
    if (!nome.isEmpty())
        ArquivoDoDialogo = 0;
    RecuperandoRascunho = 0;
    ModoImportacao = true;
    CFOPContraPartidaSugerido.clear();
    CarregaArquivoXML();
}

void NFeEntrada::AbreArquivoDoDialogo(const QString &caminhoEscolhido)
{
    // An empty path keeps the last one, so the same file is opened again.
    if (!caminhoEscolhido.isEmpty())
        CaminhoArquivoXML = caminhoEscolhido;
    ArquivoDoDialogo = 1;
    RecuperandoRascunho = 0;
    QString nome = CaminhoArquivoXML;
    // Either kind of separator is accepted: "C:\notas\a.xml" gives "a.xml". Without a separator
    // lastIndexOf returns -1, and mid(0) keeps the whole name.
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    // The list shows the file only if it holds that name. The selection does not decide what is
    // loaded here, since ArquivoDoDialogo makes the full path win.
    arquivoSelecionado = arquivos.contains(nome) ? nome : QString();
    codigoParceiro.clear();
    nomeParceiro.clear();
    cfop.clear();
    CarregaArquivoXML();
}

// Returns true only when header, items and CFOP are all in place. The refusals that come before
// the document is stored leave the previously loaded XMLDocument as it was.
bool NFeEntrada::CarregaArquivoXML()
{
    focoSugerido.clear();
    QString caminho;
    if (ArquivoDoDialogo == 1) {
        caminho = CaminhoArquivoXML;
    } else if (!arquivoSelecionado.isEmpty()) {
        caminho = QDir(PastaArquivosEntrada(parametros.PATH_XML_ENTRADA))
                      .filePath(arquivoSelecionado);
    }
    if (caminho.isEmpty())
        return false;
    NomeArquivoXML = NomeArquivoXMLDe(caminho);

    DocumentoNFeRecebido recebido;
    try {
        recebido = AbreDocumentoNFeRecebido(caminho, LeConfiguracaoPortaoNFe());
    } catch (const RecusaArquivoNFe &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return false;
    }
    // An unchecked chain only informs the user; loading goes on.
    if (!recebido.cadeiaConferida)
        MensagemSistema(MensagemCadeiaNaoConferida(), QStringLiteral("I"));
    QString cnpjEmitenteXML, cnpjDestino;
    try {
        // Both CNPJs are read from the new document while it is still local, so a layout error
        // ends here without touching the loaded one.
        const nfe::proc::TXMLInfNFeType inf =
            nfe::proc::GetNfeProcBinding(recebido.documento).NFe().infNFe();
        cnpjEmitenteXML = inf.emit().CNPJ();
        cnpjDestino = inf.dest().CNPJ();
    } catch (const Error &e) {
        MensagemSistema(MensagemArquivoForaDoPadrao(e.message()), QStringLiteral("E"));
        return false;
    }
    // The branch is checked before the issuer: a document for no branch of the company leaves
    // nothing behind, so a later CFOP choice never imports its items under another header.
    if (filialUnicaConfigurada()) {
        filial = 1;
    } else if (!LocalizaFilialDestinatario(cnpjDestino)) {
        MensagemSistema(QStringLiteral("Arquivo XML não relacionado a nenhuma filial "
                                       "cadastrada no sistema."),
                        QStringLiteral("E"));
        return false;
    }
    // The document is moved, so from here on it must be read through XMLDocument and no longer
    // through recebido.
    XMLDocument = std::move(recebido.documento);
    documentoCarregado = true;
    // Another document: the links made to the previous one's items go.
    vinculoPedidosCompra.Limpa();
    try {
        UFEmitente.clear();
        VinculaEmitentePorCNPJ(cnpjEmitenteXML);
        CarregaCabecalhoXML();
        CarregaItensXML();
        // CRT must be set after CarregaCabecalhoXML, which replaces the whole header and would
        // lose it. The credit flag is then worked out again, because it depends on both this CRT
        // and the branch, and LocalizaFilialDestinatario could only use the earlier header.
        cdsdtsXMLEntrada->CRT =
            nfe::proc::GetNfeProcBinding(XMLDocument).NFe().infNFe().emit().CRT();
        CarregaDestaqueCreditoSN();
    } catch (const Error &e) {
        MensagemSistema(MensagemArquivoForaDoPadrao(e.message()), QStringLiteral("E"));
        return false;
    }
    // With no counterpart suggested this is empty, and ValidaCabecalhoEntrada will ask for a CFOP.
    cfop = CFOPContraPartidaSugerido.trimmed();
    SincronizaCFOP();
    focoSugerido = QStringLiteral("dblckCFOCodFiscal");
    RestauraBotoesRecalculo();
    cdsLoteValidade.clear();
    return true;
}

bool NFeEntrada::LocalizaFilialDestinatario(const QString &cnpj)
{
    // The current company's branches only: another company's document is refused.
    const QVariant div = db_.scalar(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE "
                                                   "COD_EMP = ? AND CNPJ = ? ORDER BY COD_DIV"),
                                    {empresa_, cnpj.trimmed()});
    if (div.isNull())
        return false;
    filial = div.toInt();
    CarregaDestaqueCreditoSN();
    return true;
}

void NFeEntrada::CarregaDestaqueCreditoSN()
{
    const QVariant v = db_.scalar(QStringLiteral("SELECT DESTACA_CREDITO_ICMS_SN FROM "
                                                 "NF_PARAM_SPED_FILIAL WHERE COD_EMP = ? AND "
                                                 "COD_DIV = ?"),
                                  {empresa_, filial});
    // A missing row, a null and a blank all mean "N".
    DestacaCreditoICMSSN = v.isNull() ? QStringLiteral("N") : v.toString().trimmed();
    if (DestacaCreditoICMSSN.isEmpty())
        DestacaCreditoICMSSN = QStringLiteral("N");
    // The branch's setting counts only for an issuer with CRT 1 or 2; any other value forces "N".
    // Before a header exists CRT is taken as 0, which also gives "N".
    const int crt = cdsdtsXMLEntrada ? cdsdtsXMLEntrada->CRT : 0;
    if (crt != 1 && crt != 2)
        DestacaCreditoICMSSN = QStringLiteral("N");
}

void NFeEntrada::CarregaCabecalhoXML()
{
    const nfe::proc::TXMLInfNFeType inf = nfe::proc::GetNfeProcBinding(XMLDocument).NFe().infNFe();
    const nfe::proc::TXMLIdeType ide = inf.ide();
    const nfe::proc::TXMLICMSTotType tot = inf.total().ICMSTot();
    CabecalhoXMLEntrada c;
    c.NF = ide.nNF();
    // The entry's day is the receiving branch's on the fiscal clock of its state, whatever zone
    // the workstation runs in: it dates the entries book.
    c.Data = db::DataHoraFiscal(db_, empresa_, filial).date();
    // Written in the same two-digit form that ValidaDataEntrada parses, so the two formats must
    // change together.
    dataEntrada = c.Data.toString(QStringLiteral("dd/MM/yy"));
    const QString dEmi = ide.dEmi().trimmed();
    const QString dhEmi = ide.dhEmi().trimmed();
    // The plain date is preferred, then the date-time, then the entry date. The fallback covers
    // absent text only: a malformed date stays invalid.
    c.DtEmissao = !dEmi.isEmpty()    ? dataDoDocumento(dEmi)
                  : !dhEmi.isEmpty() ? dataDoDocumento(dhEmi)
                                     : c.Data;
    const QString dSai = ide.dSaiEnt().trimmed();
    const QString dhSai = ide.dhSaiEnt().trimmed();
    // Without an exit date the issue date stands in, and it becomes the earliest entry date
    // ValidaDataEntrada accepts.
    c.DtSaida = !dSai.isEmpty()    ? dataDoDocumento(dSai)
                : !dhSai.isEmpty() ? dataDoDocumento(dhSai)
                                   : c.DtEmissao;
    c.Serie = QString::number(ide.serie());
    c.VrNF = numeroDoDocumento(tot.vNF());
    c.VrProdutos = numeroDoDocumento(tot.vProd());
    c.VrBCICMS = numeroDoDocumento(tot.vBC());
    c.VrICMS = numeroDoDocumento(tot.vICMS());
    c.VrIPI = numeroDoDocumento(tot.vIPI());
    c.OBS = inf.infAdic().infCpl().left(80);
    // The key comes from the authorisation protocol, not from the invoice's own identifier.
    c.ChaveAcesso = nfe::proc::GetNfeProcBinding(XMLDocument).protNFe().infProt().chNFe();
    c.BCICMSST = numeroDoDocumento(tot.vBCST());
    c.VrICMSST = numeroDoDocumento(tot.vST());
    c.vPIS = numeroDoDocumento(tot.vPIS());
    c.vCOFINS = numeroDoDocumento(tot.vCOFINS());
    c.vFrete = numeroDoDocumento(tot.vFrete());
    c.vSeguro = numeroDoDocumento(tot.vSeg());
    c.vDesconto = numeroDoDocumento(tot.vDesc());
    c.vDespesas = numeroDoDocumento(tot.vOutro());
    c.RefNFe = ide.NFref().refNFe();
    c.Vlr_FCP_ST = numeroDoDocumento(tot.vFCPST());
    c.Vlr_FCP = numeroDoDocumento(tot.vFCP());
    c.FINANCEIRO_CR = QStringLiteral("N");
    // The header is replaced whole, so fields not set above, CRT among them, return to their
    // initial values.
    cdsdtsXMLEntrada = c;
    MostraEmitenteXML();
}

void NFeEntrada::MostraEmitenteXML()
{
    const nfe::proc::TXMLEmitType emit =
        nfe::proc::GetNfeProcBinding(XMLDocument).NFe().infNFe().emit();
    especie = QStringLiteral("NFe");
    cnpjEmitente = emit.CNPJ();
    razaoEmitente = emit.xNome();
}

bool NFeEntrada::ValidaDataEntrada()
{
    // Qt reads a two-digit year as 19yy: "05/03/24" parses as 1924 and becomes 2024 on the next
    // line.
    const QDate entrada = QDate::fromString(dataEntrada.trimmed(), QStringLiteral("dd/MM/yy"));
    // Two-digit years are this century's.
    const QDate data = entrada.isValid() && entrada.year() < 2000 ? entrada.addYears(100) : entrada;
    const QDate saida = cdsdtsXMLEntrada ? cdsdtsXMLEntrada->DtSaida : QDate();
    // An entry on the exit day itself is accepted, and without a known exit date any valid day
    // passes.
    if (!data.isValid() || (saida.isValid() && data < saida)) {
        MensagemSistema(QStringLiteral("Data Inválida!"), QStringLiteral("E"));
        focoSugerido = QStringLiteral("mskDtEntrada");
        return false;
    }
    // The header's date changes only after the check, so a refused text leaves the earlier date in
    // force.
    if (cdsdtsXMLEntrada)
        cdsdtsXMLEntrada->Data = data;
    return true;
}

bool NFeEntrada::ValidaChaveConsulta(const QString &chave)
{
    // Only the length is tested, on the text as given: a surrounding space makes the key fail, and
    // 44 characters of any kind pass.
    if (chave.size() == 44)
        return true;
    MensagemSistema(QStringLiteral("Impossível consultar. Chave inválida!"), QStringLiteral("I"));
    return false;
}

// Stops at the first missing field, so the user is sent to one control at a time.
bool NFeEntrada::ValidaCabecalhoEntrada()
{
    auto falha = [this](const char *texto, const char *controle) {
        MensagemSistema(QString::fromUtf8(texto), QStringLiteral("I"));
        focoSugerido = QString::fromLatin1(controle);
        return false;
    };
    // The document may come from the list, the dialog or a recovered draft; this refuses only when
    // none of the three applies.
    if (arquivoSelecionado.trimmed().isEmpty() && ArquivoDoDialogo == 0 && RecuperandoRascunho == 0)
        return falha("Selecione a NFe de entrada antes de fazer sua integração.", "cbbNomArq");
    if (filial == 0)
        return falha("Selecione a filial desejada.", "dblckFilial");
    if (cfop.trimmed().isEmpty())
        return falha("Selecione o CFOP correspondente à operação de integração da NFe de "
                     "entrada.",
                     "dblckCFOCodFiscal");
    // The second text is what the date mask holds when nothing is typed; trimming alone would
    // leave its slashes.
    if (dataEntrada.trimmed().isEmpty() || dataEntrada == QLatin1String("  /  /  "))
        return falha("Selecione a data de entrada.", "mskDtEntrada");
    if (codigoParceiro.trimmed().isEmpty())
        return falha("Selecione o fornecedor/cliente correspondente à operação de integração da "
                     "NFe de entrada.",
                     "dbeCodForn");
    return true;
}

// The result compares the invoice total with the register total plus the discount. With 95 and a
// discount of 5, an invoice of 100 gives "Igual", 101 gives "Menor" and 99 gives "Maior".
QString NFeEntrada::StatusConferenciaItem(const ItemXMLEntrada &item)
{
    // Exact comparisons on the unrounded values, as the conference colours have always been.
    const double nfe = item.VlrTotalNFe.value_or(0);
    const double cadastro = item.VrlTotalProdCad.value_or(0);
    const double desconto = item.vDesc.value_or(0);
    // An item with no linked product has nothing to compare with, so this comes before the
    // amounts; a register total of 0 is likewise set apart before the comparison.
    if (item.ProdutoVinc == 0)
        return QStringLiteral("S/Conf");
    if (cadastro == 0)
        return QStringLiteral("Vazio");
    if (nfe > cadastro + desconto)
        return QStringLiteral("Menor");
    if (nfe < cadastro + desconto)
        return QStringLiteral("Maior");
    return QStringLiteral("Igual");
}

bool NFeEntrada::CFOPCadastrado(const QString &cfopCodigo)
{
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM TCFO WHERE COD_EMP = ? AND "
                                     "COD_FISCAL = ?"),
                      {empresa_, cfopCodigo.trimmed()})
               .toInt() > 0;
}

} // namespace tarvo::receipt
